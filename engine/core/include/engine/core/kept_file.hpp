#pragma once
// What the engine's modules share for the files they keep in the data folder (baked navigation
// meshes, surface textures): the hash behind their keys and checksums, the little-endian
// numbers of their headers, their names, and a write that never leaves a short file behind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.hpp"

namespace engine::kept_file {

// FNV-1a over 64 bits, fed piece by piece.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
};

// Appends `v` as eight little-endian bytes; reads eight back.
void put_u64(std::vector<unsigned char>& out, std::uint64_t v);
std::uint64_t get_u64(const unsigned char* p);

// "<folder>/<prefix>-<key as 16 hex digits>.bin".
std::string path_for(const std::string& folder, const char* prefix, std::uint64_t key);

// Writes the pieces, in order, to `file` in `folder` (made when missing) through a partial file
// renamed over it: a crash while writing leaves no short file under the real name, and a failed
// write leaves no partial one. `what` names the thing kept in the error ("a texture").
Status write_whole(const std::string& folder, const std::string& file,
                   const std::vector<std::pair<const void*, std::size_t>>& pieces, const std::string& what);

}  // namespace engine::kept_file
