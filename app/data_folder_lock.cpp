/*
 * Makes the data folder, opens a lock file in it and takes an exclusive flock, held until the
 * returned object's destructor closes the descriptor.
 */
#include "data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

engine::Result<std::unique_ptr<DataFolderLock>> DataFolderLock::take(const fs::path& folder) {
  const std::string where = "the data folder '" + folder.string() + "'";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return engine::Error{"cannot use " + where + ": " + ec.message()};
  const fs::path file = folder / kFileName;
  // O_CLOEXEC keeps the descriptor out of programs started with exec, which would otherwise hold
  // the lock on after the game has gone.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return engine::Error{"cannot lock " + where + " ('" + file.string() + "'): " + std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      return engine::Error{"another game is already running on " + where +
                           ": close it first, or give this one a data folder of its own (--data-dir)"};
    }
    return engine::Error{"cannot lock " + where + " ('" + file.string() + "'): " + std::strerror(why)};
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace app
