/*
 * Keeps baked navigation meshes on disk so that the same geometry and settings need not be baked
 * twice. key_of hashes every input of the bake, and the key both names the file and is stored
 * inside it. save writes header and tile data; load checks each header field before passing the
 * data to NavMesh::from_data, and answers any mismatch with null, which the caller treats as a
 * reason to bake again.
 */
#include "engine/nav/nav_mesh_store.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <recastnavigation/DetourNavMesh.h>

namespace engine::nav_store {
namespace {

// The file: this magic, the key, the data's length and checksum, then Detour's tile data.
constexpr char kMagic[8] = {'W', 'S', 'N', 'A', 'V', 'M', 'S', '1'};
// Magic, key, length and checksum take 8 bytes each, so the data starts at byte 32.
constexpr std::size_t kHeaderSize = sizeof kMagic + 8 + 8 + 8;
constexpr std::uint64_t kMaxData = 64u << 20;  // [Units: bytes] far above any level's

// FNV-1a, 64 bits: successive add calls continue one running hash, so their order counts. Values
// are hashed by their raw bytes, so a type with padding must not be passed.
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

// Lowest byte first on every machine: 258 is stored as 2, 1 and six zeros. get reverses this.
void put(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint64_t get(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

std::uint64_t key_of(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                     const NavBuildSettings& s) {
  Fnv f;
  // With the file format and Detour's data version in the key, a change of either leads to new
  // files instead of unreadable ones.
  f.add(kMagic);
  f.add(DT_NAVMESH_VERSION);
  // Lengths go in before contents, so bytes shifting from one array to the other change the hash.
  f.add(vertices.size());
  f.add(vertices.data(), vertices.size() * sizeof(glm::vec3));
  f.add(indices.size());
  f.add(indices.data(), indices.size() * sizeof(int));
  for (float v : {s.cell_size, s.cell_height, s.agent_height, s.agent_radius, s.agent_max_climb, s.agent_max_slope_degrees,
                  s.region_min_size, s.region_merge_size, s.edge_max_length, s.edge_max_error, s.detail_sample_distance,
                  s.detail_sample_max_error}) {
    f.add(v);
  }
  return f.h;
}

std::string file_for(const std::string& folder, std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return (std::filesystem::path(folder) / name).string();
}

std::unique_ptr<NavMesh> load(const std::string& folder, std::uint64_t key, const NavBuildSettings& settings) {
  std::ifstream in(file_for(folder, key), std::ios::binary);
  if (!in) return nullptr;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
  const unsigned char* p = bytes.data() + sizeof kMagic;
  const std::uint64_t size = get(p + 8);
  // The limit is tested before the addition, so a huge stored size cannot wrap the sum. p + 8
  // holds the length and p + 16 the checksum.
  if (get(p) != key || size > kMaxData || bytes.size() != kHeaderSize + size) return nullptr;
  Fnv sum;
  sum.add(bytes.data() + kHeaderSize, static_cast<std::size_t>(size));
  if (sum.h != get(p + 16)) return nullptr;
  auto mesh = NavMesh::from_data(std::vector<unsigned char>(bytes.begin() + kHeaderSize, bytes.end()), settings);
  return mesh ? std::move(mesh.value()) : nullptr;
}

Status save(const std::string& folder, std::uint64_t key, const NavMesh& mesh) {
  const std::vector<unsigned char> data = mesh.data();
  if (data.empty()) return Error{"cannot keep the navigation mesh: it has no data"};
  std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
  put(out, key);
  put(out, data.size());
  Fnv sum;
  sum.add(data.data(), data.size());
  put(out, sum.h);
  out.insert(out.end(), data.begin(), data.end());

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = file_for(folder, key);
  const std::string partial = file + ".part";  // a crash while writing leaves no short file under the real name
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream f(partial, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) return Error{"cannot keep the navigation mesh in '" + partial + "'"};
  }
  // Replaces a file already under that name, so saving the same key again is fine.
  std::filesystem::rename(partial, file, ec);
  if (ec) return Error{"cannot keep the navigation mesh in '" + file + "': " + ec.message()};
  return Ok{};
}

}  // namespace engine::nav_store
