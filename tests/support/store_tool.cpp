// Another program at the preferences store, for the app's tests:
//   store_tool hold FILE COMMAND [ARGS...]  holds FILE's write lock while COMMAND runs and
//                                           exits with COMMAND's exit status
//   store_tool get FILE KEY                 prints the value of KEY on the disk ("none" if absent)

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

int usage() {
  std::fputs("usage: store_tool hold FILE COMMAND [ARGS...] | store_tool get FILE KEY\n", stderr);
  return 2;
}

int hold(sqlite3* db, char** command) {
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "store_tool: cannot lock: %s\n", sqlite3_errmsg(db));
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 2;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int get(sqlite3* db, const char* key) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "store_tool: %s\n", sqlite3_errmsg(db));
    return 2;
  }
  sqlite3_bind_text(s, 1, key, -1, SQLITE_TRANSIENT);
  if (sqlite3_step(s) == SQLITE_ROW) {
    std::printf("%lld\n", static_cast<long long>(sqlite3_column_int64(s, 0)));
  } else {
    std::puts("none");
  }
  sqlite3_finalize(s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const bool holding = std::strcmp(argv[1], "hold") == 0;
  if (!holding && (std::strcmp(argv[1], "get") != 0 || argc != 4)) return usage();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "store_tool: cannot open '%s': %s\n", argv[2], sqlite3_errmsg(db));
    sqlite3_close(db);
    return 2;
  }
  const int status = holding ? hold(db, argv + 3) : get(db, argv[3]);
  sqlite3_close(db);
  return status;
}
