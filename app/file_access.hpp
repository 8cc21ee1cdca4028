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

// Creates or empties `file` for writing. Refused, with the reason: a folder, a path in a
// missing folder, a place that cannot be written, and any of the `keep` files (the saved
// progress, the script being played), which would be lost.
engine::Result<FilePtr> open_output_file(const std::filesystem::path& file, std::string_view what,
                                         const std::vector<std::filesystem::path>& keep = {});

}  // namespace app
