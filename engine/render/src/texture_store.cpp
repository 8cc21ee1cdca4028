#include "engine/render/texture_store.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/kept_file.hpp"

namespace engine::texture_store {
namespace {

// The file: this magic, the key, the width, the height, the checksum of the pixels, then the
// pixels (RGBA rows from the top).
constexpr char kMagic[8] = {'W', 'S', 'T', 'E', 'X', 'R', 'G', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 8 * 4;
constexpr int kMaxSide = 8192;  // [Units: px] far above any texture made here

using kept_file::Fnv;
using kept_file::get_u64;
using kept_file::put_u64;

std::uint64_t checksum(const unsigned char* p, std::size_t n) {
  // Eight interleaved FNV lanes, folded at the end: the lanes do not wait on each other, so the
  // sum keeps up with the read; a changed byte changes its lane and so the sum.
  Fnv lanes[8];
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (std::size_t k = 0; k < 8; ++k) lanes[k].add(p + i + k, 1);
  }
  Fnv sum;
  sum.add(p + i, n - i);
  for (const Fnv& l : lanes) sum.add(l.h);
  sum.add(n);
  return sum.h;
}

bool sides_ok(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

std::size_t byte_count(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::uint64_t key_of(std::string_view name, int width, int height, std::uint32_t version) {
  Fnv h;
  h.add(kMagic);
  h.add(name.data(), name.size());
  for (std::uint32_t v : {static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(width),
                          static_cast<std::uint32_t>(height), version}) {
    h.add(v);
  }
  return h.h;
}

std::string file_for(const std::string& folder, std::uint64_t key) { return kept_file::path_for(folder, "texture", key); }

std::optional<std::vector<std::uint8_t>> load(const std::string& folder, std::uint64_t key, int width, int height) {
  if (folder.empty() || !sides_ok(width, height)) return std::nullopt;
  std::ifstream in(file_for(folder, key), std::ios::binary);
  if (!in) return std::nullopt;
  const std::size_t size = byte_count(width, height);
  std::vector<unsigned char> header(kHeaderSize);
  if (!in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(kHeaderSize))) return std::nullopt;
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const unsigned char* p = header.data() + sizeof kMagic;
  if (get_u64(p) != key || get_u64(p + 8) != static_cast<std::uint64_t>(width) ||
      get_u64(p + 16) != static_cast<std::uint64_t>(height)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> rgba(size);
  if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(size))) return std::nullopt;  // short
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than its header says
  if (checksum(rgba.data(), rgba.size()) != get_u64(p + 24)) return std::nullopt;
  return rgba;
}

Status save(const std::string& folder, std::uint64_t key, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!sides_ok(width, height) || rgba.size() != byte_count(width, height)) {
    return Error{"cannot keep a texture: its pixels do not match its size"};
  }
  std::vector<unsigned char> header(kMagic, kMagic + sizeof kMagic);
  put_u64(header, key);
  put_u64(header, static_cast<std::uint64_t>(width));
  put_u64(header, static_cast<std::uint64_t>(height));
  put_u64(header, checksum(rgba.data(), rgba.size()));

  return kept_file::write_whole(folder, file_for(folder, key), {{header.data(), header.size()}, {rgba.data(), rgba.size()}},
                                "a texture");
}

}  // namespace engine::texture_store
