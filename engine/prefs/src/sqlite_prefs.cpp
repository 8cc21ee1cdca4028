#include "engine/prefs/sqlite_prefs.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string describe(const fs::path& file) { return "'" + file.string() + "'"; }

std::string sqlite_message(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace

void SqlitePrefs::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefs::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Result<SqlitePrefs::Db> SqlitePrefs::create_new(const fs::path& file) {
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
    const std::string schema =
        "PRAGMA application_id = " + std::to_string(kApplicationId) +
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
  return open_existing(file);
}

Result<SqlitePrefs::Db> SqlitePrefs::open_existing(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    return Error{"cannot open the preferences store " + describe(file) + ": " + sqlite_message(raw)};
  }
  // Check, with reads only, that this is one of our stores before anything writes to it.
  sqlite3_stmt* raw_statement = nullptr;
  if (sqlite3_prepare_v2(db.get(), "PRAGMA application_id", -1, &raw_statement, nullptr) != SQLITE_OK) {
    return Error{describe(file) + " is not a valid preferences store: " + sqlite_message(db.get())};
  }
  Statement id_query(raw_statement);
  if (sqlite3_step(id_query.get()) != SQLITE_ROW) {
    return Error{describe(file) + " is not a valid preferences store: " + sqlite_message(db.get())};
  }
  const int id = sqlite3_column_int(id_query.get(), 0);
  id_query.reset();
  if (id != kApplicationId) {
    return Error{describe(file) + " is not a preferences store of this game (it is another SQLite database)"};
  }
  const char* checks = "SELECT key, value FROM prefs LIMIT 0";
  if (sqlite3_prepare_v2(db.get(), checks, -1, &raw_statement, nullptr) != SQLITE_OK) {
    return Error{describe(file) + " is not a valid preferences store: " + sqlite_message(db.get())};
  }
  sqlite3_finalize(raw_statement);  // the query compiled: the table is there
  if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &raw_statement, nullptr) != SQLITE_OK) {
    return Error{describe(file) + " is not a valid preferences store: " + sqlite_message(db.get())};
  }
  Statement check(raw_statement);
  if (sqlite3_step(check.get()) != SQLITE_ROW ||
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
    return Error{describe(file) + " is a damaged preferences store (SQLite integrity check failed)"};
  }
  check.reset();
  // WAL with a full sync on every commit: an acknowledged write survives a kill and a crash.
  char* message = nullptr;
  if (sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, &message) !=
      SQLITE_OK) {
    std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    return Error{"cannot use the preferences store " + describe(file) + ": " + text};
  }
  sqlite3_busy_timeout(db.get(), 2000);
  return db;
}

Result<std::unique_ptr<SqlitePrefs>> SqlitePrefs::open(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  Result<Db> db = Error{};
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      return Error{"the preferences store " + describe(file) + " is not a regular file"};
    }
    db = open_existing(file);
  } else {
    if (file.has_parent_path()) {
      fs::create_directories(file.parent_path(), ec);
      if (ec) {
        return Error{"cannot create the data folder " + describe(file.parent_path()) + ": " + ec.message()};
      }
    }
    db = create_new(file);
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
    const auto value = static_cast<std::int32_t>(
        std::clamp<sqlite3_int64>(stored, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    if (key != nullptr) values.emplace(std::string(key, key_length), value);
  }
  if (rc != SQLITE_DONE) {
    return Error{"cannot read the preferences store " + describe(file) + ": " + sqlite_message(db.value().get())};
  }
  select.reset();

  const char* upsert_sql = "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
  if (sqlite3_prepare_v3(db.value().get(), upsert_sql, -1, SQLITE_PREPARE_PERSISTENT, &raw_statement, nullptr) != SQLITE_OK) {
    return Error{"cannot use the preferences store " + describe(file) + ": " + sqlite_message(db.value().get())};
  }
  Statement upsert(raw_statement);
  return std::unique_ptr<SqlitePrefs>(
      new SqlitePrefs(file, std::move(db.value()), std::move(upsert), std::move(values)));
}

SqlitePrefs::SqlitePrefs(fs::path file, Db db, Statement upsert, std::map<std::string, std::int32_t, std::less<>> values)
    : file_(std::move(file)), db_(std::move(db)), upsert_(std::move(upsert)), values_(std::move(values)) {}

SqlitePrefs::~SqlitePrefs() {
  upsert_.reset();  // statements before the connection
  db_.reset();
}

std::int32_t SqlitePrefs::read_int(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SqlitePrefs::upsert(std::string_view key, std::int32_t value) {
  sqlite3_stmt* s = upsert_.get();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, value);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE;
}

bool SqlitePrefs::exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqlitePrefs::write_int(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (!upsert(key, value)) {
    log::error("preferences store " + describe(file_) + ": could not save '" + std::string(key) + "' = " +
               std::to_string(value) + ": " + sqlite_message(db_.get()));
    return false;
  }
  return true;
}

bool SqlitePrefs::write_ints(std::vector<std::pair<std::string, int>> values) {
  if (!exec("BEGIN IMMEDIATE")) {
    log::error("preferences store " + describe(file_) + ": could not start a change: " + sqlite_message(db_.get()));
    return false;
  }
  for (const auto& [key, value] : values) {
    if (upsert(key, value)) continue;
    const std::string why = sqlite_message(db_.get());
    exec("ROLLBACK");
    log::error("preferences store " + describe(file_) + ": could not save '" + key + "' = " + std::to_string(value) +
               "; none of the " + std::to_string(values.size()) + " values of this change were saved: " + why);
    return false;
  }
  if (!exec("COMMIT")) {
    const std::string why = sqlite_message(db_.get());
    exec("ROLLBACK");
    log::error("preferences store " + describe(file_) + ": could not save a change of " +
               std::to_string(values.size()) + " values: " + why);
    return false;
  }
  // Only a committed change shows in the reads.
  for (auto& [key, value] : values) values_.insert_or_assign(std::move(key), value);
  return true;
}

Result<fs::path> resolve_data_dir(const fs::path& override_dir, std::string_view game) {
  if (!override_dir.empty()) return override_dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / game;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / game;
  return Error{"cannot find a folder for the game's data: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)"};
}

}  // namespace engine
