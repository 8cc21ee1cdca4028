#include "engine/render/texture_store.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::texture_store {
namespace {

// The file: this magic, the key, the width, the height, the checksum of the pixels, then the
// pixels (RGBA rows from the top).
constexpr char kMagic[8] = {'W', 'S', 'T', 'E', 'X', 'R', 'G', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 8 * 4;
constexpr int kMaxSide = 8192;  // [Units: px] far above any texture made here

// FNV-1a over 64 bits.
std::uint64_t fnv(const unsigned char* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::uint64_t checksum(const unsigned char* p, std::size_t n) {
  // Eight interleaved FNV lanes, folded at the end: the lanes do not wait on each other, so the
  // sum keeps up with the read; a changed byte changes its lane and so the sum.
  std::uint64_t lanes[8];
  for (std::uint64_t& l : lanes) l = 1469598103934665603ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; ++k) lanes[k] = (lanes[k] ^ p[i + static_cast<std::size_t>(k)]) * 1099511628211ull;
  }
  std::uint64_t h = fnv(p + i, n - i);
  for (std::uint64_t l : lanes) h = fnv(reinterpret_cast<const unsigned char*>(&l), sizeof l, h);
  return fnv(reinterpret_cast<const unsigned char*>(&n), sizeof n, h);
}

void put(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint64_t get(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

bool sides_ok(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

std::size_t byte_count(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

}  // namespace

std::uint64_t key_of(std::string_view name, int width, int height, std::uint32_t version) {
  std::uint64_t h = fnv(reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic);
  h = fnv(reinterpret_cast<const unsigned char*>(name.data()), name.size(), h);
  for (std::uint32_t v : {static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(width),
                          static_cast<std::uint32_t>(height), version}) {
    h = fnv(reinterpret_cast<const unsigned char*>(&v), sizeof v, h);
  }
  return h;
}

std::string file_for(const std::string& folder, std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "texture-%016llx.bin", static_cast<unsigned long long>(key));
  return (std::filesystem::path(folder) / name).string();
}

std::optional<std::vector<std::uint8_t>> load(const std::string& folder, std::uint64_t key, int width, int height) {
  if (folder.empty() || !sides_ok(width, height)) return std::nullopt;
  std::ifstream in(file_for(folder, key), std::ios::binary);
  if (!in) return std::nullopt;
  const std::size_t size = byte_count(width, height);
  std::vector<unsigned char> header(kHeaderSize);
  if (!in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(kHeaderSize))) return std::nullopt;
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const unsigned char* p = header.data() + sizeof kMagic;
  if (get(p) != key || get(p + 8) != static_cast<std::uint64_t>(width) || get(p + 16) != static_cast<std::uint64_t>(height)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> rgba(size);
  if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(size))) return std::nullopt;  // short
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than its header says
  if (checksum(rgba.data(), rgba.size()) != get(p + 24)) return std::nullopt;
  return rgba;
}

Status save(const std::string& folder, std::uint64_t key, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!sides_ok(width, height) || rgba.size() != byte_count(width, height)) {
    return Error{"cannot keep a texture: its pixels do not match its size"};
  }
  std::vector<unsigned char> header(kMagic, kMagic + sizeof kMagic);
  put(header, key);
  put(header, static_cast<std::uint64_t>(width));
  put(header, static_cast<std::uint64_t>(height));
  put(header, checksum(rgba.data(), rgba.size()));

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = file_for(folder, key);
  const std::string partial = file + ".part";  // a crash while writing leaves no short file under the real name
  {
    std::ofstream f(partial, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    f.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
    if (!f) {
      f.close();
      std::filesystem::remove(partial, ec);
      return Error{"cannot keep a texture in '" + partial + "'"};
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    const std::string why = ec.message();
    std::filesystem::remove(partial, ec);
    return Error{"cannot keep a texture in '" + file + "': " + why};
  }
  return Ok{};
}

}  // namespace engine::texture_store
