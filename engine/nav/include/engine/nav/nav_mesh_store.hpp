#pragma once
// Baked navigation meshes kept in a folder, so that a level's mesh is baked once and loaded
// from then on. A kept mesh is found by a key: a hash of the geometry it was baked from and
// of the bake settings, so changed geometry or settings bake anew. A file that is short,
// corrupt or of another format is ignored (and replaced by the next save).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/result.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace engine {

namespace nav_store {

// The key of a mesh baked from these triangles with these settings.
std::uint64_t key_of(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                     const NavBuildSettings& settings);
// The file in `folder` that keeps the mesh with this key.
std::string file_for(const std::string& folder, std::uint64_t key);
// The kept mesh with this key, or nothing when there is none usable.
std::unique_ptr<NavMesh> load(const std::string& folder, std::uint64_t key, const NavBuildSettings& settings);
// Keeps `mesh` under `key` (the folder is made when missing); replaces the file at once.
Status save(const std::string& folder, std::uint64_t key, const NavMesh& mesh);

}  // namespace nav_store

}  // namespace engine
