#pragma once
// The files the command line names: scripts are read only when they are regular files of a
// bounded size, and trace or record targets are opened only where writing can work, so that
// a mistyped path is refused with its reason before the game starts.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace app {

// A play script of 16 MiB holds hundreds of thousands of actions; anything larger is a mistake.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16u * 1024u * 1024u;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The whole of a regular file of at most `limit` bytes. `what` names it in the error
// ("input file"): a missing file, a folder, a device or a file over the limit is refused.
engine::Result<std::string> read_bounded_file(const std::filesystem::path& file, std::string_view what,
                                              std::uintmax_t limit = kMaxInputFileBytes);

// The files no output of the game may ever land on, however its path is spelt (links, "..",
// relative paths).
struct KeptFiles {
  // The saved progress: the store and every file the store keeps beside it, named after it
  // ("prefs.sqlite3-wal", "-shm", "-journal", ...), exist yet or not.
  std::filesystem::path store;
  std::vector<std::filesystem::path> files;  // the lock file, the script, the run's other outputs
};

// `file` as the system will find it: absolute, its links followed, without "." or "..".
std::filesystem::path resolved_path(const std::filesystem::path& file);

// Refuses, with the reason, an output `file` that is one of the `keep` files. Every file the
// game writes (trace, record, screenshots, the F12 shot) goes through this one rule.
engine::Status refuse_kept(const std::filesystem::path& file, std::string_view what, const KeptFiles& keep);

// Creates or empties `file` for writing. Refused, with the reason: a folder, a path in a
// missing folder, a place that cannot be written, and any of the `keep` files (refuse_kept),
// which would be lost.
engine::Result<FilePtr> open_output_file(const std::filesystem::path& file, std::string_view what,
                                         const KeptFiles& keep = {});

}  // namespace app
