#pragma once
// A navigation mesh built with Recast from triangles in world space, queried with Detour.
//
// Areas follow the usual mask convention: walkable ground is area 0, so an area mask of 1
// ("the first area only") finds it; a mask of ~0 finds every area.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/result.hpp"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavBuildSettings {
  float cell_size = 0.25f;       // [Units: wu] [Limit: > 0]
  float cell_height = 0.2f;      // [Units: wu] [Limit: > 0]
  float agent_height = 2.0f;     // clearance under obstacles [Units: wu]
  float agent_radius = 0.4f;     // kept off walls [Units: wu]
  float agent_max_climb = 0.5f;  // steps an agent walks up [Units: wu]
  float agent_max_slope_degrees = 45.0f;
  float region_min_size = 4.0f;          // smaller islands are dropped [Units: cells, squared]
  float region_merge_size = 20.0f;       // [Units: cells, squared]
  float edge_max_length = 12.0f;         // [Units: wu]
  float edge_max_error = 1.3f;           // [Units: cells]
  float detail_sample_distance = 6.0f;   // [Units: cells]
  float detail_sample_max_error = 1.0f;  // [Units: cell heights]
};

class NavMesh {
 public:
  // Builds a mesh from world-space triangles (`indices` in threes). Fails with a message
  // when the input is empty or yields no walkable surface.
  static Result<std::unique_ptr<NavMesh>> build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                                const NavBuildSettings& settings = {});
  // A mesh from the data of one that was baked before (`data()`); fails when the data is
  // not a Detour mesh of this version.
  static Result<std::unique_ptr<NavMesh>> from_data(const std::vector<unsigned char>& data,
                                                    const NavBuildSettings& settings);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The point of the mesh nearest to `position` within `max_distance`, on polygons whose
  // area is in `area_mask`; nothing when there is none that close.
  std::optional<glm::vec3> nearest_point(const glm::vec3& position, float max_distance, unsigned area_mask = ~0u) const;
  // The corners of the shortest walkable path from `from` to `to` (the last corner is the
  // end, or the nearest reachable point); empty when either end is off the mesh.
  std::vector<glm::vec3> find_path(const glm::vec3& from, const glm::vec3& to) const;
  int polygon_count() const { return polygon_count_; }
  // The baked mesh as Detour's tile data, to keep and load with from_data.
  std::vector<unsigned char> data() const;

  dtNavMesh& detour_mesh() const { return *mesh_; }
  dtNavMeshQuery& detour_query() const { return *query_; }
  const NavBuildSettings& settings() const { return settings_; }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  NavMesh() = default;
  // Takes Detour's tile data (allocated with dtAlloc) and makes the mesh and its query.
  static Result<std::unique_ptr<NavMesh>> adopt(unsigned char* data, int size, const NavBuildSettings& settings);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  NavBuildSettings settings_;
  int polygon_count_ = 0;
};

}  // namespace engine
