#pragma once
// One game per data folder. Two games on one saved progress would each write from the values
// they read at their start, and the later write would wipe out what the other earned. The
// game holds an exclusive lock (flock) on a lock file in the data folder for its whole run;
// the kernel lets go of it when the process ends however it ends, so a crash never leaves a
// stale lock behind. In the browser (no processes to share a folder) the page takes a Web
// Lock for its tab instead (web_storage.hpp).

#include <filesystem>
#include <memory>

#include "engine/core/result.hpp"

namespace app {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "game.lock";

  // Takes the lock of `folder` (made if missing). Refused, naming the folder, while another
  // game holds it, or when the lock file cannot be opened. Nothing of the store is touched.
  static engine::Result<std::unique_ptr<DataFolderLock>> take(const std::filesystem::path& folder);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace app
