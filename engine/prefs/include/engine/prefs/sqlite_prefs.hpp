#pragma once
// The preferences store on SQLite. Every value is read into memory when the store opens, so
// reads never touch the disk; every write is committed at once (WAL journal, full sync), so
// a crash or a kill loses nothing that write_int had acknowledged.
//
// A store file is only ever created by us: a new one is built under a temporary name and
// renamed into place, so the path holds either nothing or a complete store. A file that is
// not one of our stores (or is locked by another program) is refused before anything is
// written to it, and left exactly as it was.
//
// Writes during play never wait for a lock: a commit that fails keeps its values unsaved
// (and readable), and retry_unsaved() on later frames commits them together with anything
// written meanwhile.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/result.hpp"
#include "engine/prefs/prefs_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs final : public PrefsStore {
 public:
  // The SQLite application id that marks our store files ("WSPF").
  static constexpr std::int32_t kApplicationId = 0x57535046;
  static constexpr const char* kFileName = "prefs.sqlite3";
  // How long opening the store and the last save of a run wait for another program's lock.
  static constexpr std::chrono::milliseconds kLockWait{2000};

  // Opens the store at `file`, creating it (and its folder) when it does not exist. An
  // existing file that is empty, locked or not one of our stores is refused, untouched.
  static Result<std::unique_ptr<SqlitePrefs>> open(const std::filesystem::path& file,
                                                   std::chrono::milliseconds lock_wait = kLockWait);

  // Tries once more to commit what is unsaved, without waiting. Logs an error when values
  // are still left unsaved (unless save_before_exit already failed: its caller says so).
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  std::int32_t read_int(std::string_view key) const override;
  bool write_int(std::string_view key, std::int32_t value) override;
  bool write_ints(const PrefsValues& values) override;
  std::size_t unsaved_count() const override { return unsaved_.size(); }
  bool retry_unsaved() override;
  // The last try of a run: waits up to the lock wait for a lock. True when all is saved;
  // false tells the caller to report the loss.
  bool save_before_exit();

  const std::filesystem::path& file() const { return file_; }
  // Why the last commit failed, in words for the player ("it is in use by another program").
  const std::string& last_failure() const { return last_failure_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqlitePrefs(std::filesystem::path file, Db db, Statement upsert, std::map<std::string, std::int32_t, std::less<>> values,
              std::chrono::milliseconds lock_wait);
  static Result<Db> create_new(const std::filesystem::path& file, std::chrono::milliseconds lock_wait);
  static Result<Db> open_existing(const std::filesystem::path& file, std::chrono::milliseconds lock_wait);
  // Commits every unsaved value in one transaction; on failure nothing of it is on the disk.
  bool commit_unsaved();
  bool exec(const char* sql);

  std::filesystem::path file_;
  Db db_;
  Statement upsert_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::map<std::string, std::int32_t, std::less<>> unsaved_;
  std::chrono::milliseconds lock_wait_;
  std::string last_failure_;
  bool loss_reported_ = false;  // save_before_exit failed: its caller has told the player
};

// The folder that holds the game's data: `override_dir` when it is not empty, else
// $XDG_DATA_HOME/<game> (when it is an absolute path), else $HOME/.local/share/<game>.
Result<std::filesystem::path> resolve_data_dir(const std::filesystem::path& override_dir, std::string_view game);

}  // namespace engine
