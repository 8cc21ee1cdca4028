// The SQLite preferences store: durability across processes and kills, and refusal of
// files that are not our stores (leaving them untouched).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sqlite3.h>

#include "engine/core/log.hpp"
#include "engine/prefs/memory_prefs.hpp"
#include "engine/prefs/sqlite_prefs.hpp"
#include "prefs_fixture.hpp"
#include "web_skips.hpp"

namespace fs = std::filesystem;

namespace {

using test::PrefsFile;

// SetUp makes only the outer folder, so the "data" folder in file_ is not there yet and open has
// to create it. A key that was never written reads as 0, just like a stored 0, so read_int alone
// cannot tell the two apart.
TEST_F(PrefsFile, AFreshStoreReadsZeroForEveryKeyAndCreatesItsFolder) {
  auto store = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(store) << store.error().message;
  EXPECT_TRUE(fs::exists(file_));
  for (const char* key : {"GameScore", "lock1", "weapon3", "select_Weapon", "levelSlection", "Reward"}) {
    EXPECT_EQ(store.value()->read_int(key), 0) << key;
  }
}

TEST_F(PrefsFile, ValuesWrittenInOneProcessAreReadInTheNext) {
  SKIP_WITHOUT_PROCESSES();
  const std::pair<const char*, std::int32_t> values[] = {
      {"GameScore", 5100},
      {"lock12", 1},
      {"weapon3", 1},
      {"Lock12", -7},  // keys are case-sensitive
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"key with 'quotes'; DROP TABLE prefs; --", 3},
  };
  // Fork comes before either process opens the store, since an SQLite connection must not be
  // carried across a fork. The parent opens its own connection only once the child has ended.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = engine::SqlitePrefs::open(file_);
    if (!store) _exit(1);
    // Writing zeros first makes the second pass update rows that exist, so a write that could only
    // insert would be caught here.
    for (const auto& [key, value] : values) store.value()->write_int(key, 0);  // overwritten below
    for (const auto& [key, value] : values) {
      if (!store.value()->write_int(key, value)) _exit(2);
    }
    // _exit runs no destructors and none of the test framework's exit handlers. The store is
    // therefore never closed, and the values must already be in the file when write_int returns.
    // The codes 1 and 2 tell a failed open from a failed write.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto store = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(store) << store.error().message;
  // "lock12" holds 1 and "Lock12" holds -7, so folding the case of keys would make one of them
  // read wrong. The key with quotes comes back only if it was handled as data and not as SQL.
  for (const auto& [key, value] : values) EXPECT_EQ(store.value()->read_int(key), value) << key;
  EXPECT_EQ(store.value()->read_int("lock13"), 0);
}

TEST_F(PrefsFile, AKillInTheMiddleOfABurstKeepsEveryAcknowledgedWrite) {
  SKIP_WITHOUT_PROCESSES();
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Each process closes the pipe end it does not use, so that the end of one process is seen by
    // the other as the end of the pipe.
    close(acks[0]);
    auto store = engine::SqlitePrefs::open(file_);
    if (!store) _exit(1);
    // The loop has no end of its own: the child stops by the parent's kill, or with code 3 if an
    // acknowledgement cannot be written whole.
    for (std::int32_t i = 0;; ++i) {
      store.value()->write_int("GameScore", i);
      store.value()->write_int("lock" + std::to_string(i), 1);
      // Acknowledge only after both writes have returned.
      if (write(acks[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  }
  // While the parent held a write end itself, its reads would never see the end of the pipe, and
  // draining it after the kill would block forever.
  close(acks[1]);
  std::int32_t last_ack = -1;
  std::int32_t received = 0;
  // Waiting for number 150 makes sure the kill lands in a running burst. If the child dies early,
  // read returns 0 and the loop ends. A write of four bytes to a pipe is not split, so each full
  // read is one whole number.
  while (last_ack < 150 && read(acks[0], &received, sizeof received) == static_cast<ssize_t>(sizeof received)) {
    last_ack = received;
  }
  kill(child, SIGKILL);
  int status = 0;
  // The child is gone once this returns, so its write end is closed and the drain below ends after
  // the last buffered number.
  waitpid(child, &status, 0);
  // Acknowledgements already in the pipe were written before the kill.
  while (read(acks[0], &received, sizeof received) == static_cast<ssize_t>(sizeof received)) last_ack = received;
  close(acks[0]);
  // Death by signal shows that the child was still writing; an exit with code 1 or 3 would mean
  // that the burst had failed by itself.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last_ack, 150);

  auto store = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(store) << store.error().message;
  // At least, not equal: the child may have stored further scores after its last acknowledgement.
  // With last_ack at 150, a stored 151 is just as right.
  EXPECT_GE(store.value()->read_int("GameScore"), last_ack);
  for (std::int32_t i = 0; i <= last_ack; ++i) {
    ASSERT_EQ(store.value()->read_int("lock" + std::to_string(i)), 1) << "acknowledged write " << i << " was lost";
  }
}

TEST_F(PrefsFile, AFileThatIsNotOurStoreIsRefusedAndLeftByteForByte) {
  // A real store, to cut in half for the truncated case.
  std::string valid;
  {
    // The sample is built in a folder of its own, so its files never show up in the listings
    // compared below. The block closes the store before the raw connection opens the file, as
    // leaving WAL mode needs the only connection.
    auto store = engine::SqlitePrefs::open(dir_ / "valid" / engine::SqlitePrefs::kFileName);
    ASSERT_TRUE(store);
    for (int i = 0; i < 200; ++i) store.value()->write_int("key" + std::to_string(i), i);
  }
  {
    // Fold the WAL into the main file so that the file alone holds the data.
    sqlite3* db = nullptr;
    sqlite3_open((dir_ / "valid" / engine::SqlitePrefs::kFileName).c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    valid = read_bytes(dir_ / "valid" / engine::SqlitePrefs::kFileName);
    // The file has to be longer than one 4096-byte page, or the damage below would fall outside
    // it.
    ASSERT_GT(valid.size(), 4096u);
  }
  std::string other_app;
  {
    const fs::path p = dir_ / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(v INTEGER); INSERT INTO scores VALUES (1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    other_app = read_bytes(p);
  }
  std::string damaged_page = valid;
  // Bytes 4196 to 4495 are overwritten. With pages of 4096 bytes they lie in the second page, so
  // the header in the first stays whole and opening the file must look further than that to
  // notice.
  for (std::size_t i = 4096 + 100; i < 4096 + 400 && i < damaged_page.size(); ++i) damaged_page[i] = '\x5a';
  struct Case {
    const char* what;
    std::string bytes;
    // A fragment of the expected message. The two broken stores ask only for the wider
    // "preferences store", which leaves open which check turns them down.
    const char* message;
  };
  const Case cases[] = {
      {"text", "this is not a database at all, just some words\n", "not a valid preferences store"},
      {"another program's database", other_app, "not a preferences store of this game"},
      {"a store cut in half", valid.substr(0, valid.size() / 2), "preferences store"},
      {"a store with a damaged page", damaged_page, "preferences store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(file_, c.bytes);
    // Taken after the file is written and before open, so a journal, -wal or -shm file left by the
    // refused open shows up as a difference.
    const auto listing = folder_listing();
    auto store = engine::SqlitePrefs::open(file_);
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().message.find(file_.string()), std::string::npos) << "the message names the file";
    EXPECT_NE(store.error().message.find(c.message), std::string::npos) << store.error().message;
    EXPECT_EQ(read_bytes(file_), c.bytes) << "the file was changed";
    EXPECT_EQ(folder_listing(), listing) << "files were added beside it";
  }
}

// Files that carry our application id but not our table: each is refused with its own
// reason before anything is written, so not even the journal mode in the header changes.
TEST_F(PrefsFile, AStoreWithTheWrongTableIsRefusedWithItsReasonAndLeftByteForByte) {
  const std::string id = "PRAGMA application_id = " + std::to_string(engine::SqlitePrefs::kApplicationId) + ";";
  struct Case {
    const char* what;
    std::string sql;
    const char* message;
  };
  const Case cases[] = {
      {"no table of values", id + "CREATE TABLE scores (v INTEGER);", "holds no table of saved values"},
      {"a table without a key", id + "CREATE TABLE prefs (key TEXT, value INTEGER);", "has no unique key on 'key'"},
      {"a key of two columns", id + "CREATE TABLE prefs (key TEXT, value INTEGER, PRIMARY KEY (key, value));",
       "has no unique key on 'key'"},
      {"a view", id + "CREATE TABLE t (key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW prefs AS SELECT * FROM t;",
       "are a view, not a table"},
      {"other columns", id + "CREATE TABLE prefs (name TEXT PRIMARY KEY, amount INTEGER);",
       "does not have exactly the columns 'key' and 'value'"},
      {"an extra column", id + "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER, note TEXT);",
       "does not have exactly the columns 'key' and 'value'"},
      {"swapped types", id + "CREATE TABLE prefs (key INTEGER PRIMARY KEY, value TEXT);",
       "wrong kinds of data (key INTEGER, value TEXT"},
      {"a trigger",
       id + "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); CREATE TABLE seen (k TEXT);"
            "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN INSERT INTO seen VALUES (new.key); END;",
       "has triggers"},
      {"a table without a key, in WAL mode", id + "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT, value INTEGER);",
       "has no unique key on 'key'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole folder goes, because CREATE TABLE would fail on the file of the case before.
    fs::remove_all(file_.parent_path());
    {
      // The block closes this connection before the bytes are read. In the WAL case, closing the
      // last connection folds the log into the main file, so the copy below is complete.
      test::OtherConnection maker(file_);
      ASSERT_EQ(maker.exec(c.sql), "");
    }
    const std::string bytes = read_bytes(file_);
    const auto listing = folder_listing();
    auto store = engine::SqlitePrefs::open(file_);
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().message.find(file_.string()), std::string::npos) << "the message names the file";
    EXPECT_NE(store.error().message.find(c.message), std::string::npos) << store.error().message;
    // SQLite's own complaint about an upsert without a matching unique key mentions ON CONFLICT.
    // Its absence shows that the missing key was reported in the store's own words.
    EXPECT_EQ(store.error().message.find("ON CONFLICT"), std::string::npos) << "no SQL in the message";
    EXPECT_TRUE(read_bytes(file_) == bytes) << "the file was changed";
    EXPECT_EQ(folder_listing(), listing) << "files were left beside it";
  }
}

// An empty file holds nothing to lose, but we never leave one behind: it is a copy that went
// wrong, so it is refused (not taken for another program's database, nor filled with a new
// store) and the player decides.
TEST_F(PrefsFile, AnEmptyFileIsRefusedAsEmptyAndLeftEmpty) {
  write_bytes(file_, "");
  auto store = engine::SqlitePrefs::open(file_);
  ASSERT_FALSE(store);
  EXPECT_NE(store.error().message.find("is empty"), std::string::npos) << store.error().message;
  // To SQLite a file of no bytes is a valid database without tables or application id, so it needs
  // a check of its own to avoid being reported as a stranger's.
  EXPECT_EQ(store.error().message.find("another SQLite database"), std::string::npos) << store.error().message;
  EXPECT_EQ(fs::file_size(file_), 0u);
  EXPECT_EQ(folder_listing(), std::set<std::string>{engine::SqlitePrefs::kFileName});
}

// A store that another program holds locked for reading is named as in use, not as broken.
TEST_F(PrefsFile, AStoreLockedByAnotherProgramIsRefusedAsInUseAndLeftByteForByte) {
  struct Case {
    const char* what;
    const char* journal;  // the store's journal mode
    const char* lock;     // what the other program runs and keeps open
  };
  // In WAL mode a writer does not block readers, so BEGIN EXCLUSIVE alone would let open read the
  // store. The exclusive locking mode, taken up by the statements after it, shuts other
  // connections out.
  const Case cases[] = {
      {"rollback journal, exclusive transaction", "DELETE", "BEGIN EXCLUSIVE;"},
      {"WAL, exclusive locking mode", "WAL", "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file_.parent_path());
    {
      auto store = engine::SqlitePrefs::open(file_);
      ASSERT_TRUE(store) << store.error().message;
      ASSERT_TRUE(store.value()->write_int("GameScore", 5100));
    }
    {
      // The journal mode can change only when no other connection has the file open, hence the
      // separate blocks for the store and for this connection.
      test::OtherConnection mode(file_);
      ASSERT_EQ(mode.exec(std::string("PRAGMA journal_mode = ") + c.journal + ";"), "");
    }
    test::OtherConnection other(file_);
    ASSERT_EQ(other.exec(c.lock), "");
    const std::string bytes = read_bytes(file_);
    // The lock is held by this same thread until the ROLLBACK below, so waiting longer could not
    // help.
    auto store = engine::SqlitePrefs::open(file_, std::chrono::milliseconds(0));
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().message.find("in use by another program"), std::string::npos) << store.error().message;
    EXPECT_EQ(store.error().message.find("not a valid"), std::string::npos) << store.error().message;
    EXPECT_TRUE(read_bytes(file_) == bytes) << "the file was changed";
    ASSERT_EQ(other.exec("ROLLBACK;"), "");
    // The transaction must end first; then the holder of the lock still finds the value committed
    // before the refusal.
    EXPECT_EQ(other.on_disk("GameScore"), 5100);
  }
}

TEST_F(PrefsFile, AFolderInPlaceOfTheStoreIsRefused) {
  // This makes a folder at the very path of the store, so a check that the path merely exists
  // would pass.
  fs::create_directories(file_);
  auto store = engine::SqlitePrefs::open(file_);
  ASSERT_FALSE(store);
  EXPECT_NE(store.error().message.find("not a regular file"), std::string::npos);
}

TEST(DataDir, ComesFromTheFlagThenXdgDataHomeThenHome) {
  struct Case {
    const char* flag;
    const char* xdg;       // nullptr: unset
    const char* home;      // nullptr: unset
    const char* expected;  // nullptr: an error
  };
  // The flag is taken as it stands, while the two variables name a shared place to which the
  // application's name is added: "/xdg" becomes "/xdg/game". An empty flag counts as not given.
  const Case cases[] = {
      {"/custom", "/xdg", "/home/p", "/custom"},
      {"", "/xdg", "/home/p", "/xdg/game"},
      {"", "relative/xdg", "/home/p", "/home/p/.local/share/game"},  // a relative XDG_DATA_HOME is ignored
      {"", nullptr, "/home/p", "/home/p/.local/share/game"},
      {"", nullptr, nullptr, nullptr},
  };
  const char* saved_xdg = std::getenv("XDG_DATA_HOME");
  const char* saved_home = std::getenv("HOME");
  // Copied, because a later setenv or unsetenv may invalidate the pointer that getenv returned.
  const std::string xdg_copy = saved_xdg ? saved_xdg : "";
  const std::string home_copy = saved_home ? saved_home : "";
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    auto dir = engine::resolve_data_dir(c.flag, "game");
    if (c.expected == nullptr) {
      EXPECT_FALSE(dir);
    } else {
      ASSERT_TRUE(dir);
      EXPECT_EQ(dir.value(), fs::path(c.expected));
    }
  }
  // The old pointers are only tested for null here, to tell unset from empty; the text comes from
  // the copies.
  saved_xdg ? setenv("XDG_DATA_HOME", xdg_copy.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  saved_home ? setenv("HOME", home_copy.c_str(), 1) : unsetenv("HOME");
}

TEST(MemoryPrefs, ReadsZeroUntilWrittenAndCountsWrites) {
  engine::MemoryPrefs prefs;
  EXPECT_EQ(prefs.read_int("GameScore"), 0);
  prefs.write_int("GameScore", 5000);
  prefs.write_int("GameScore", 5100);
  EXPECT_EQ(prefs.read_int("GameScore"), 5100);
  EXPECT_EQ(prefs.read_int("gamescore"), 0);
  // Writes are counted, not keys: two writes to one key make 2, and the reads add nothing.
  EXPECT_EQ(prefs.write_count(), 2);
}

}  // namespace
