#pragma once
// A temporary folder for a store file, the file's bytes, and a second SQLite connection to
// it: another program that looks at the store or holds its lock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <string>

#include "engine/prefs/sqlite_prefs.hpp"
#include "scratch_folder.hpp"

namespace test {

namespace fs = std::filesystem;

class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fresh_folder(std::string("prefs-") + info->test_suite_name() + "-" + info->name());
    file_ = dir_ / "data" / engine::SqlitePrefs::kFileName;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write_bytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::set<std::string> folder_listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(file_.parent_path())) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  fs::path file_;
};

// Another program's connection to a database file. Closing it ends its transaction.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) {
    fs::create_directories(file.parent_path());
    sqlite3_open(file.c_str(), &db_);
  }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  // Runs `sql`; returns SQLite's message when it fails, "" when it succeeds.
  std::string exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
    std::string text = message != nullptr ? message : "failed";
    sqlite3_free(message);
    return text.empty() ? "failed" : text;
  }
  // The value of `key` as committed on the disk, or nothing when the key is not there.
  std::optional<long long> on_disk(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<long long> value;
    if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace test
