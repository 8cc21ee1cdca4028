#include "engine/prefs/sqlite_prefs.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string describe(const fs::path& file) { return "'" + file.string() + "'"; }

// SQLite hands back a null handle when it has no memory even for the connection object. The text
// belongs to the connection and the next call on it may replace it, hence the copy into a string.
std::string sqlite_message(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Compares primary result codes, which is what SQLite returns unless extended codes are switched
// on for the connection.
bool is_lock_failure(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

// SQLite takes the wait as an int. A negative wait becomes 0, which means no waiting; 30 days
// (2,592,000,000 ms) would overflow and is cut to 2,147,483,647.
int busy_wait_ms(std::chrono::milliseconds wait) {
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, std::numeric_limits<int>::max()));
}

// The rows of a read-only query, as text (NULL reads as "").
struct Rows {
  int rc = SQLITE_OK;
  int system_errno = 0;  // what the system said of the last failed read or write, 0 if nothing
  // Empty unless rc reports a failure.
  std::string message;
  // One inner vector per row, its cells in the order of the SELECT's columns.
  std::vector<std::vector<std::string>> rows;
};

Rows query(sqlite3* db, const char* sql) {
  Rows out;
  char* message = nullptr;
  out.rc = sqlite3_exec(
      db, sql,
      [](void* data, int count, char** values, char**) {
        auto& row = static_cast<std::vector<std::vector<std::string>>*>(data)->emplace_back();
        for (int i = 0; i < count; ++i) row.emplace_back(values[i] != nullptr ? values[i] : "");
        return 0;
      },
      &out.rows, &message);
  if (message != nullptr) {
    out.message = message;
    sqlite3_free(message);
  } else if (out.rc != SQLITE_OK) {
    out.message = sqlite_message(db);
  }
  if (out.rc != SQLITE_OK) out.system_errno = sqlite3_system_errno(db);
  return out;
}

// Folds ASCII letters and leaves other bytes alone, whatever the locale; SQLite compares table and
// column names the same way.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

const char* const kLeftAsItIs = "; it was left as it is";

Error in_use(const fs::path& file) {
  return Error{"the preferences store " + describe(file) +
               " is in use by another program (is the game already running?): close it and start again" + kLeftAsItIs};
}

// The disk failed (full, unreadable, read-only), not what the store holds: a player told that
// the store is not valid might delete it, so the disk is named.
bool is_disk_failure(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
}

Error disk_failure(const fs::path& file, const Rows& failed) {
  const bool full = (failed.rc & 0xff) == SQLITE_FULL || failed.system_errno == ENOSPC || failed.system_errno == EDQUOT;
  if (full) {
    return Error{"cannot open the preferences store " + describe(file) +
                 ": the disk it is on is full; make room on it and start again (the store was left as it is)"};
  }
  std::string why = failed.message;
  if (failed.system_errno != 0) why += ": " + std::string(std::strerror(failed.system_errno));
  return Error{"cannot open the preferences store " + describe(file) + ": the disk could not read or write it (" + why +
               ")" + kLeftAsItIs};
}

// Why a query of the checks failed, as the player would want to hear it.
Error refusal(const fs::path& file, const Rows& failed) {
  if (is_lock_failure(failed.rc)) return in_use(file);
  if (is_disk_failure(failed.rc)) return disk_failure(file, failed);
  if (failed.rc == SQLITE_CORRUPT) {
    return Error{describe(file) + " is a damaged preferences store (" + failed.message + ")" + kLeftAsItIs};
  }
  return Error{describe(file) + " is not a valid preferences store: " + failed.message + kLeftAsItIs};
}

Error unusable(const fs::path& file, const std::string& why) {
  return Error{describe(file) + " is not a preferences store this game can use: " + why + kLeftAsItIs};
}

// Our store holds one table "prefs" (key TEXT PRIMARY KEY, value INTEGER) and nothing that
// runs on its writes. Reads only: a file that fails here has not been changed.
Status check_schema(sqlite3* db, const fs::path& file) {
  const Rows kind = query(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE");
  if (kind.rc != SQLITE_OK) return refusal(file, kind);
  if (kind.rows.empty()) return unusable(file, "it holds no table of saved values");
  if (kind.rows[0][0] != "table") return unusable(file, "its saved values are a " + kind.rows[0][0] + ", not a table");

  const Rows columns = query(db, "SELECT name, type, pk FROM pragma_table_info('prefs')");
  if (columns.rc != SQLITE_OK) return refusal(file, columns);
  const std::vector<std::string>* key = nullptr;
  const std::vector<std::string>* value = nullptr;
  for (const auto& column : columns.rows) {
    const std::string name = upper(column[0]);
    if (name == "KEY") key = &column;
    if (name == "VALUE") value = &column;
  }
  if (columns.rows.size() != 2 || key == nullptr || value == nullptr) {
    return unusable(file, "its table of saved values does not have exactly the columns 'key' and 'value'");
  }
  if ((*key)[2] != "1" || (*value)[2] != "0") {
    return unusable(file, "its table of saved values has no unique key on 'key', so one name could hold two values");
  }
  if (upper((*key)[1]) != "TEXT" || upper((*value)[1]) != "INTEGER") {
    return unusable(file, "its table of saved values keeps the wrong kinds of data (key " + (*key)[1] + ", value " +
                              (*value)[1] + "; this game keeps text keys and integer values)");
  }
  const Rows triggers = query(
      db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'prefs' COLLATE NOCASE");
  if (triggers.rc != SQLITE_OK) return refusal(file, triggers);
  if (triggers.rows[0][0] != "0")
    return unusable(file, "its table of saved values has triggers that would run on every save");
  return Ok{};
}

}  // namespace

// Does nothing for a null handle, and puts off the real close while statements of the connection
// are still alive.
void SqlitePrefs::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefs::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Result<SqlitePrefs::Db> SqlitePrefs::create_new(const fs::path& file, std::chrono::milliseconds lock_wait) {
  // Build the store under a temporary name, then rename it into place: a crash during the
  // creation leaves no half-made store at `file`.
  fs::path staging = file;
  staging += ".new";
  std::error_code ec;
  fs::remove(staging, ec);
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(staging.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
      return Error{"cannot create the preferences store " + describe(staging) + ": " + sqlite_message(raw)};
    }
    const std::string schema = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                               ";"
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
    char* message = nullptr;
    if (sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string text = message != nullptr ? message : "unknown error";
      sqlite3_free(message);
      db.reset();
      fs::remove(staging, ec);
      return Error{"cannot create the preferences store " + describe(staging) + ": " + text};
    }
  }
  fs::rename(staging, file, ec);
  if (ec) {
    fs::remove(staging, ec);
    return Error{"cannot create the preferences store " + describe(file) + ": " + ec.message()};
  }
  return open_existing(file, lock_wait);
}

Result<SqlitePrefs::Db> SqlitePrefs::open_existing(const fs::path& file, std::chrono::milliseconds lock_wait) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    return Error{"cannot open the preferences store " + describe(file) + ": " + sqlite_message(raw)};
  }
  // Before the first read: a store that another program holds locked is told apart from a
  // file that is not a store.
  sqlite3_busy_timeout(db.get(), busy_wait_ms(lock_wait));

  // Check, with reads only, that this is one of our stores before anything writes to it.
  const Rows id = query(db.get(), "PRAGMA application_id");
  if (id.rc != SQLITE_OK) return refusal(file, id);
  if (id.rows.empty() || id.rows[0][0] != std::to_string(kApplicationId)) {
    return Error{describe(file) + " is not a preferences store of this game (it is another SQLite database)" + kLeftAsItIs};
  }
  if (Status schema = check_schema(db.get(), file); !schema) return schema.error();
  const Rows check = query(db.get(), "PRAGMA quick_check");
  if (check.rc != SQLITE_OK) return refusal(file, check);
  if (check.rows.empty() || check.rows[0][0] != "ok") {
    return Error{describe(file) + " is a damaged preferences store (SQLite integrity check failed)" + kLeftAsItIs};
  }
#if defined(__EMSCRIPTEN__)
  // A browser page is the store's only user, and its files reach the browser's storage whole
  // after each commit: a rollback journal keeps every commit in the one file.
  const Rows journal = query(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
#else
  // WAL with a full sync on every commit: an acknowledged write survives a kill and a crash.
  const Rows journal = query(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
#endif
  if (journal.rc != SQLITE_OK) {
    if (is_lock_failure(journal.rc)) return in_use(file);
    if (is_disk_failure(journal.rc)) return disk_failure(file, journal);
    return Error{"cannot use the preferences store " + describe(file) + ": " + journal.message};
  }
  return db;
}

Result<std::unique_ptr<SqlitePrefs>> SqlitePrefs::open(const fs::path& file, std::chrono::milliseconds lock_wait) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  Result<Db> db = Error{};
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      return Error{"the preferences store " + describe(file) + " is not a regular file"};
    }
    // SQLite would take an empty file for an empty database and write a new store over it.
    // We never leave one behind, so it is a copy or a restore that went wrong: say so, and
    // let the player decide.
    if (fs::file_size(file, ec) == 0 && !ec) {
      return Error{"the preferences store " + describe(file) +
                   " is empty: it holds no saved progress (a copy or a restore of it may have failed)" + kLeftAsItIs +
                   "; delete it to start with a fresh store"};
    }
    db = open_existing(file, lock_wait);
  } else {
    if (file.has_parent_path()) {
      fs::create_directories(file.parent_path(), ec);
      if (ec) {
        return Error{"cannot create the data folder " + describe(file.parent_path()) + ": " + ec.message()};
      }
    }
    db = create_new(file, lock_wait);
  }
  if (!db) return db.error();

  std::map<std::string, std::int32_t, std::less<>> values;
  sqlite3_stmt* raw_statement = nullptr;
  if (sqlite3_prepare_v2(db.value().get(), "SELECT key, value FROM prefs", -1, &raw_statement, nullptr) != SQLITE_OK) {
    return Error{"cannot read the preferences store " + describe(file) + ": " + sqlite_message(db.value().get())};
  }
  Statement select(raw_statement);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    const auto key_length = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0));
    const sqlite3_int64 stored = sqlite3_column_int64(select.get(), 1);
    // Values are written as 32-bit integers; one edited out of range by hand is clamped.
    const auto value = static_cast<std::int32_t>(std::clamp<sqlite3_int64>(stored, std::numeric_limits<std::int32_t>::min(),
                                                                           std::numeric_limits<std::int32_t>::max()));
    if (key != nullptr) values.emplace(std::string(key, key_length), value);
  }
  if (rc != SQLITE_DONE) {
    if (is_lock_failure(rc)) return in_use(file);
    return Error{"cannot read the preferences store " + describe(file) + ": " + sqlite_message(db.value().get())};
  }
  select.reset();

  const char* upsert_sql =
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
  if (sqlite3_prepare_v3(db.value().get(), upsert_sql, -1, SQLITE_PREPARE_PERSISTENT, &raw_statement, nullptr) !=
      SQLITE_OK) {
    return Error{"cannot use the preferences store " + describe(file) + ": " + sqlite_message(db.value().get())};
  }
  Statement upsert(raw_statement);
  return std::unique_ptr<SqlitePrefs>(
      new SqlitePrefs(file, std::move(db.value()), std::move(upsert), std::move(values), lock_wait));
}

SqlitePrefs::SqlitePrefs(fs::path file, Db db, Statement upsert, std::map<std::string, std::int32_t, std::less<>> values,
                         std::chrono::milliseconds lock_wait)
    : file_(std::move(file)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      values_(std::move(values)),
      lock_wait_(lock_wait) {
  // A frame never waits for another program's lock: a commit that finds the store locked
  // fails at once and is tried again on a later frame.
  sqlite3_busy_timeout(db_.get(), 0);
}

SqlitePrefs::~SqlitePrefs() {
  // A last try, without waiting for a lock. The loss is logged here unless save_before_exit() has
  // already told its caller of it.
  if (!unsaved_.empty() && !commit_unsaved() && !loss_reported_) {
    log::error("preferences store " + describe(file_) + ": " + std::to_string(unsaved_.size()) +
               " values written in this run never reached the disk (" + last_failure_ + ")");
  }
  upsert_.reset();  // statements before the connection
  db_.reset();
}

// Answers from memory alone, so it also sees values that are not on disk yet. An unknown key reads
// as 0.
std::int32_t SqlitePrefs::read_int(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SqlitePrefs::write_int(std::string_view key, std::int32_t value) { return write_ints({{std::string(key), value}}); }

// Memory is updated before the disk is tried, so false means "not saved yet", not "refused". If A
// = 1 fails and A = 2 follows, unsaved_ holds just A = 2, and that commit also carries every other
// value still waiting.
bool SqlitePrefs::write_ints(const PrefsValues& values) {
  for (const auto& [key, value] : values) {
    values_.insert_or_assign(key, value);
    unsaved_.insert_or_assign(key, value);
  }
  if (commit_unsaved()) return true;
  std::string what;
  for (const auto& [key, value] : values) {
    what += (what.empty() ? "'" : ", '") + key + "' = " + std::to_string(value);
  }
  log::error("preferences store " + describe(file_) + ": could not save " + what + " (" + last_failure_ +
             "); the game keeps playing with it and tries again");
  return false;
}

bool SqlitePrefs::retry_unsaved() {
  if (unsaved_.empty()) return true;
  // Counted now because a successful commit empties unsaved_.
  const std::size_t count = unsaved_.size();
  if (!commit_unsaved()) return false;
  log::info("preferences store " + describe(file_) + ": saved again (" + std::to_string(count) +
            " values that could not be saved before)");
  return true;
}

bool SqlitePrefs::save_before_exit() {
  if (unsaved_.empty()) return true;
  // At exit there is no frame to hold up, so this commit may wait as long as opening did. The
  // timeout goes back to 0 afterwards for the destructor's own try.
  sqlite3_busy_timeout(db_.get(), busy_wait_ms(lock_wait_));
  const bool saved = commit_unsaved();
  sqlite3_busy_timeout(db_.get(), 0);
  loss_reported_ = !saved;  // the caller tells the player
  return saved;
}

bool SqlitePrefs::exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Writes all of unsaved_ in one transaction: either every value reaches the store or none does,
// and unsaved_ is emptied only after COMMIT succeeds. On failure last_failure_ holds the reason
// for the callers' log lines.
bool SqlitePrefs::commit_unsaved() {
  if (unsaved_.empty()) return true;
  // The message is taken before the statement is reset and the transaction rolled back.
  auto failed = [this](int rc, sqlite3_stmt* active) {
    last_failure_ = is_lock_failure(rc) ? "the store is in use by another program" : sqlite_message(db_.get());
    if (active != nullptr) {
      sqlite3_reset(active);
      sqlite3_clear_bindings(active);
    }
    // Autocommit is off only inside a transaction. A failed BEGIN opened none and some errors roll
    // back by themselves; a ROLLBACK would then be an error of its own.
    if (sqlite3_get_autocommit(db_.get()) == 0) exec("ROLLBACK");
    return false;
  };
  // IMMEDIATE takes the write lock at once, so another program's lock shows up here and not
  // halfway through the rows.
  if (const int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return failed(rc, nullptr);
  }
  sqlite3_stmt* s = upsert_.get();
  for (const auto& [key, value] : unsaved_) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, value);
    if (const int rc = sqlite3_step(s); rc != SQLITE_DONE) return failed(rc, s);
    // A statement has to be reset before it takes new bindings; without this the second value
    // would fail to bind.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  // COMMIT can fail and leave the transaction open; failed() then rolls it back so that the next
  // try can begin afresh.
  if (const int rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return failed(rc, nullptr);
  }
  unsaved_.clear();
  last_failure_.clear();
  return true;
}

// Picks the folder without creating it. An override is used exactly as given, without the game's
// name; a relative XDG_DATA_HOME is passed over. With HOME=/home/u and game "demo" the result is
// /home/u/.local/share/demo.
Result<fs::path> resolve_data_dir(const fs::path& override_dir, std::string_view game) {
  if (!override_dir.empty()) return override_dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / game;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / game;
  return Error{"cannot find a folder for the game's data: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)"};
}

}  // namespace engine
