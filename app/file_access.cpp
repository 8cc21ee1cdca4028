/*
 * Reads a whole input file into memory under a size limit, and opens output files for writing.
 * Both functions check the path first and return an error that names the file and the reason.
 * Opening for output empties an existing file, so every refusal has to come before that call.
 */
#include "file_access.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& file) { return "'" + file.string() + "'"; }

std::string mebibytes(std::uintmax_t bytes) { return std::to_string(bytes / (1024u * 1024u)) + " MiB"; }

}  // namespace

engine::Result<std::string> read_bounded_file(const fs::path& file, std::string_view what, std::uintmax_t limit) {
  const std::string name = "the " + std::string(what) + " " + quoted(file);
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // Tested before ec, because a missing file can set ec as well and would then get the general
  // message.
  if (status.type() == fs::file_type::not_found) return engine::Error{name + " does not exist"};
  if (status.type() == fs::file_type::directory) return engine::Error{name + " is a folder, not a file"};
  if (ec) return engine::Error{"cannot read " + name + ": " + ec.message()};
  // A device or a pipe can stream without end (/dev/zero): only plain files are read.
  if (status.type() != fs::file_type::regular) return engine::Error{name + " is not a regular file"};
  const std::uintmax_t size = fs::file_size(file, ec);
  // When the size query fails, size holds the largest possible value, so it counts only while ec
  // is clear; the loop below enforces the limit anyway.
  if (!ec && size > limit) return engine::Error{name + " is larger than " + mebibytes(limit)};

  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error{"cannot read " + name + ": " + std::strerror(errno)};
  // Read no more than the limit allows, even if the file grows while it is read.
  std::string text;
  char buffer[64 * 1024];
  // The last, partial block makes read() fail yet still leaves bytes: 100 KiB arrives as 65536,
  // then 36864 through gcount(), then 0 ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit) return engine::Error{name + " is larger than " + mebibytes(limit)};
  }
  if (in.bad()) return engine::Error{"cannot read " + name};
  return text;
}

engine::Result<FilePtr> open_output_file(const fs::path& file, std::string_view what,
                                         const std::vector<fs::path>& keep) {
  const std::string name = "the " + std::string(what) + " " + quoted(file);
  std::error_code ec;
  if (fs::is_directory(file, ec)) return engine::Error{name + " is a folder, not a file"};
  for (const fs::path& kept : keep) {
    // Compares the files themselves, not their spelling, so a link or a relative path to a kept
    // file is caught too.
    if (!kept.empty() && fs::equivalent(file, kept, ec)) {
      return engine::Error{name + " is " + quoted(kept) + ", which writing it would destroy"};
    }
  }
  // A bare name such as "trace.txt" has an empty parent and goes to the current folder.
  const fs::path folder = file.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    return engine::Error{"cannot write " + name + ": the folder " + quoted(folder) + " does not exist"};
  }
  errno = 0;
  FilePtr f(std::fopen(file.c_str(), "w"));
  if (!f) {
    // Copied at once, since building the message could change errno.
    const int why = errno;
    return engine::Error{"cannot write " + name + (why != 0 ? ": " + std::string(std::strerror(why)) : std::string())};
  }
  return f;
}

}  // namespace app
