#pragma once
// The preferences store on SQLite. Every value is read into memory when the store opens, so
// reads never touch the disk; every write is committed at once (WAL journal, full sync), so
// a crash or a kill loses nothing that write_int had acknowledged.
//
// A store file is only ever created by us: a new one is built under a temporary name and
// renamed into place, so the path holds either nothing or a complete store. A file that is
// not one of our stores is refused and left exactly as it was.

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

  // Opens the store at `file`, creating it (and its folder) when it does not exist.
  static Result<std::unique_ptr<SqlitePrefs>> open(const std::filesystem::path& file);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  std::int32_t read_int(std::string_view key) const override;
  bool write_int(std::string_view key, std::int32_t value) override;
  // One SQLite transaction: a crash or a failed write in the middle leaves none of the values.
  bool write_ints(std::vector<std::pair<std::string, int>> values) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqlitePrefs(std::filesystem::path file, Db db, Statement upsert, std::map<std::string, std::int32_t, std::less<>> values);
  static Result<Db> create_new(const std::filesystem::path& file);
  static Result<Db> open_existing(const std::filesystem::path& file);
  // Runs the prepared upsert once; true when SQLite stored the row.
  bool upsert(std::string_view key, std::int32_t value);
  bool exec(const char* sql);

  std::filesystem::path file_;
  Db db_;
  Statement upsert_;
  std::map<std::string, std::int32_t, std::less<>> values_;
};

// The folder that holds the game's data: `override_dir` when it is not empty, else
// $XDG_DATA_HOME/<game> (when it is an absolute path), else $HOME/.local/share/<game>.
Result<std::filesystem::path> resolve_data_dir(const std::filesystem::path& override_dir, std::string_view game);

}  // namespace engine
