#pragma once
// Where a test writes: a folder of this test program's own under TMPDIR (or /tmp), made with a
// unique name on first use and removed with all it holds when the program ends. Another user's
// or an earlier run's leftovers in the shared temp folder never meet this run's, and two runs
// side by side (two users, two clones) never share a name. With WAVESHOOTER_KEEP_TEST_FILES=1
// the folder stays, and the program says where (the render tests' pictures, to look at).
//
//   const auto folder = test::fresh_folder("inputs");   // empty, inside the program's folder

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test {

class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/waveshooter-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder for the test under '" + pattern.substr(0, pattern.rfind('/')) + "'");
    }
    path_ = pattern;
  }
  // A child process that leaves through exit() runs this too: only the maker removes the folder.
  ~ScratchFolder() {
    if (::getpid() != owner_) return;
    if (const char* keep = std::getenv("WAVESHOOTER_KEEP_TEST_FILES"); keep != nullptr && *keep != '\0') {
      std::fprintf(stderr, "the test's files are kept in %s\n", path_.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  pid_t owner_ = ::getpid();
};

// This program's own folder, made on first use (listing the tests makes none).
inline const std::filesystem::path& scratch_folder() {
  static const ScratchFolder folder;
  return folder.path();
}

// A path inside this program's folder, for one file or folder of a test's own.
inline std::filesystem::path scratch_path(const std::string& name) { return scratch_folder() / name; }

// An empty folder inside this program's folder (emptied if a test of the same program made it).
inline std::filesystem::path fresh_folder(const std::string& name) {
  const auto folder = scratch_path(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace test
