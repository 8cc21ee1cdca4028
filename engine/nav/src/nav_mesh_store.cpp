/*
 * Keeps built navigation meshes as files, one for each key, so that a mesh can be loaded instead
 * of built again. key_of hashes the geometry and settings, file_for turns the key into a path, and
 * save and load share one byte layout. load checks magic, key, length and checksum before the data
 * reaches NavMesh::from_data.
 */
#include "engine/nav/nav_mesh_store.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/kept_file.hpp"

namespace engine::nav_store {
namespace {

// The file: this magic, the key, the data's length and checksum, then Detour's tile data.
constexpr char kMagic[8] = {'W', 'S', 'N', 'A', 'V', 'M', 'S', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 8 + 8 + 8;
constexpr std::uint64_t kMaxData = 64u << 20;  // [Units: bytes] far above any level's

using kept_file::Fnv;
using kept_file::get_u64;
using kept_file::put_u64;

}  // namespace

// The magic and Detour's version are hashed too, so a change of either leads to new files. A new
// setting that affects the mesh must be added to this list, or builds that differ in it would
// share a key.
std::uint64_t key_of(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices, const NavBuildSettings& s) {
  Fnv f;
  f.add(kMagic);
  f.add(DT_NAVMESH_VERSION);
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

std::string file_for(const std::string& folder, std::uint64_t key) { return kept_file::path_for(folder, "navmesh", key); }

// nullptr stands for every miss, from no file to damaged data; Navigation::bake then builds the
// mesh.
std::unique_ptr<NavMesh> load(const std::string& folder, std::uint64_t key, const NavBuildSettings& settings) {
  std::ifstream in(file_for(folder, key), std::ios::binary);
  if (!in) return nullptr;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
  const unsigned char* p = bytes.data() + sizeof kMagic;
  const std::uint64_t size = get_u64(p + 8);
  // The size is capped before it is added to the header's 32 bytes, so the sum cannot wrap: 1000
  // bytes of data need a file of exactly 1032.
  if (get_u64(p) != key || size > kMaxData || bytes.size() != kHeaderSize + size) return nullptr;
  Fnv sum;
  sum.add(bytes.data() + kHeaderSize, static_cast<std::size_t>(size));
  if (sum.h != get_u64(p + 16)) return nullptr;
  auto mesh = NavMesh::from_data(std::vector<unsigned char>(bytes.begin() + kHeaderSize, bytes.end()), settings);
  return mesh ? std::move(mesh.value()) : nullptr;
}

Status save(const std::string& folder, std::uint64_t key, const NavMesh& mesh) {
  const std::vector<unsigned char> data = mesh.data();
  if (data.empty()) return Error{"cannot keep the navigation mesh: it has no data"};
  std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
  // Key, length, checksum: load reads them at offsets 0, 8 and 16 after the magic.
  put_u64(out, key);
  put_u64(out, data.size());
  Fnv sum;
  sum.add(data.data(), data.size());
  put_u64(out, sum.h);
  out.insert(out.end(), data.begin(), data.end());

  return kept_file::write_whole(folder, file_for(folder, key), {{out.data(), out.size()}}, "the navigation mesh");
}

}  // namespace engine::nav_store
