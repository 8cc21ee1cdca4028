/*
 * Reads input files whole within a size limit and decides which paths may be opened for writing.
 * An output path is first resolved through its links, then compared with the kept files, and only
 * after that opened, because opening already empties the file. Failures come back as errors whose
 * text names the file's role and its path as the caller gave it.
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

// Rounds down to whole mebibytes: 16777216 bytes gives "16 MiB", a limit under 1048576 gives "0
// MiB".
std::string mebibytes(std::uintmax_t bytes) { return std::to_string(bytes / (1024u * 1024u)) + " MiB"; }

}  // namespace

engine::Result<std::string> read_bounded_file(const fs::path& file, std::string_view what, std::uintmax_t limit) {
  const std::string name = "the " + std::string(what) + " " + quoted(file);
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // A missing file sets ec too, so the type is tested before ec; otherwise the general message
  // would hide this one.
  if (status.type() == fs::file_type::not_found) return engine::Error{name + " does not exist"};
  if (status.type() == fs::file_type::directory) return engine::Error{name + " is a folder, not a file"};
  if (ec) return engine::Error{"cannot read " + name + ": " + ec.message()};
  // A device or a pipe can stream without end (/dev/zero): only plain files are read.
  if (status.type() != fs::file_type::regular) return engine::Error{name + " is not a regular file"};
  const std::uintmax_t size = fs::file_size(file, ec);
  // An early refusal that spares reading a big file; if the size cannot be had, the loop below
  // still enforces the limit.
  if (!ec && size > limit) return engine::Error{name + " is larger than " + mebibytes(limit)};

  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error{"cannot read " + name + ": " + std::strerror(errno)};
  // Read no more than the limit allows, even if the file grows while it is read.
  std::string text;
  char buffer[64 * 1024];
  // The last, short block makes read() fail yet leaves bytes in gcount(). A file of 70000 bytes
  // gives 65536, then 4464, then 0, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit) return engine::Error{name + " is larger than " + mebibytes(limit)};
  }
  // The end of the file sets only the eof and fail bits; bad means that reading itself broke off.
  if (in.bad()) return engine::Error{"cannot read " + name};
  return text;
}

fs::path resolved_path(const fs::path& file) {
  std::error_code ec;
  fs::path at = fs::absolute(file, ec);
  if (ec) return file.lexically_normal();
  // A link is followed even where it points at nothing yet (opening it would create its
  // target); a circle of links ends after a bounded number of steps, as the system's does.
  for (int step = 0; step < 40; ++step) {
    // The folder is made canonical first, so that a relative link target joins the real folder:
    // /a/log linking to ../b/log becomes /a/../b/log, and the next pass makes it /b/log.
    const fs::path folder = fs::weakly_canonical(at.parent_path(), ec);
    if (!ec) at = folder / at.filename();
    if (!fs::is_symlink(fs::symlink_status(at, ec))) break;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) break;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  const fs::path canonical = fs::weakly_canonical(at, ec);
  return (ec ? at : canonical).lexically_normal();
}

engine::Status refuse_kept(const fs::path& file, std::string_view what, const KeptFiles& keep) {
  const std::string name = "the " + std::string(what) + " " + quoted(file);
  const fs::path target = resolved_path(file);
  std::error_code ec;
  auto same = [&](const fs::path& kept) {
    // Two names of one file (a hard link) are the same file too.
    return resolved_path(kept) == target || fs::equivalent(file, kept, ec);
  };
  if (!keep.store.empty()) {
    const fs::path store = resolved_path(keep.store);
    const std::string store_name = store.filename().string();
    const std::string target_name = target.filename().string();
    // Any suffix after the dash counts: beside prefs.sqlite3, "prefs.sqlite3-wal" is refused and
    // "prefs.sqlite3.bak" is not.
    const bool beside = target.parent_path() == store.parent_path() && target_name.rfind(store_name + "-", 0) == 0;
    if (same(keep.store)) return engine::Error{name + " is " + quoted(keep.store) + ", which writing it would destroy"};
    // The name test misses a side file reached under another name, such as a hard link; these
    // comparisons catch it.
    if (beside || same(store.string() + "-wal") || same(store.string() + "-shm") || same(store.string() + "-journal")) {
      return engine::Error{name + " is " + quoted(target) + ", a file of the saved progress " + quoted(keep.store) +
                           ", which writing it would destroy"};
    }
  }
  for (const fs::path& kept : keep.files) {
    // Callers may list an option that was not given, so empty paths are skipped.
    if (!kept.empty() && same(kept)) return engine::Error{name + " is " + quoted(kept) + ", which writing it would destroy"};
  }
  return engine::Ok{};
}

engine::Result<FilePtr> open_output_file(const fs::path& file, std::string_view what, const KeptFiles& keep) {
  const std::string name = "the " + std::string(what) + " " + quoted(file);
  std::error_code ec;
  if (fs::is_directory(file, ec)) return engine::Error{name + " is a folder, not a file"};
  // Must come before fopen, whose "w" mode truncates an existing file at once.
  if (auto refused = refuse_kept(file, what, keep); !refused) return refused.error();
  const fs::path folder = file.parent_path();
  // A bare file name has an empty parent and goes to the current folder, so there is nothing to
  // check.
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
