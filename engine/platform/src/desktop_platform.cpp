/*
 * Opens an address by spawning xdg-open as a child process, while a detached thread waits for it
 * so that the caller does not.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

extern char** environ;

namespace engine {

bool DesktopPlatform::open_url(std::string_view address) {
  if (!is_openable_address(address)) {
    log::warning("refused to open the address '" + std::string(address) + "'");
    return false;
  }
  std::string program = "xdg-open";
  std::string argument(address);
  // posix_spawnp wants mutable char pointers, so argv points into the two local strings.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // The error number is the return value, not errno.
  if (rc != 0) {
    log::warning("could not start xdg-open for '" + argument + "': " + std::strerror(rc));
    return false;
  }
  // Reap the child when it ends so that it does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
