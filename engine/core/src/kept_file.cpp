#include "engine/core/kept_file.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::kept_file {

void put_u64(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint64_t get_u64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

std::string path_for(const std::string& folder, const char* prefix, std::uint64_t key) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%016llx.bin", prefix, static_cast<unsigned long long>(key));
  return (std::filesystem::path(folder) / name).string();
}

Status write_whole(const std::string& folder, const std::string& file,
                   const std::vector<std::pair<const void*, std::size_t>>& pieces, const std::string& what) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string partial = file + ".part";
  {
    std::ofstream f(partial, std::ios::binary | std::ios::trunc);
    for (const auto& [bytes, n] : pieces) f.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    if (!f) {
      f.close();
      std::filesystem::remove(partial, ec);
      return Error{"cannot keep " + what + " in '" + partial + "'"};
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    const std::string why = ec.message();
    std::filesystem::remove(partial, ec);
    return Error{"cannot keep " + what + " in '" + file + "': " + why};
  }
  return Ok{};
}

}  // namespace engine::kept_file
