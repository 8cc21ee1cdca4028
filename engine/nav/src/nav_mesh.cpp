/*
 * Turns walkable triangles into a polygon mesh with Recast, packs it as one Detour tile, and
 * answers nearest-point and path queries on it. A fresh build and bytes kept from an earlier one
 * meet in adopt, which takes over the tile's memory and makes the query object that both lookups
 * use. The bytes that data() copies out are the form from_data() takes back. Making a mesh reports
 * failure as an Error, a lookup as an empty result.
 */
#include "engine/nav/nav_mesh.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace engine {
namespace {

// RAII owners for Recast's intermediate results.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

constexpr unsigned char kGroundArea = 0;  // our area 0: the first bit of an area mask

// The size of a tile's data as Detour lays it out after this header (-1 for negative
// counts), so that data whose header does not match its length is never handed to Detour.
long long laid_out_size(const dtMeshHeader& h) {
  auto part = [](long long item, int count) -> long long {
    // A negative count gives about minus 10^12, more than the other parts can add up to (each
    // count is an int and a counted item takes a few dozen bytes at most), so one bad count keeps
    // the total below 0.
    if (count < 0) return -(1LL << 40);
    const long long bytes = item * count;
    // Detour aligns each part to 4 bytes: 61 becomes 64, and 60 stays 60.
    return (bytes + 3) & ~3LL;
  };
  const long long total = part(sizeof(dtMeshHeader), 1) + part(sizeof(float) * 3, h.vertCount) +
                          part(sizeof(dtPoly), h.polyCount) + part(sizeof(dtLink), h.maxLinkCount) +
                          part(sizeof(dtPolyDetail), h.detailMeshCount) + part(sizeof(float) * 3, h.detailVertCount) +
                          part(4, h.detailTriCount) + part(sizeof(dtBVNode), h.bvNodeCount) +
                          part(sizeof(dtOffMeshConnection), h.offMeshConCount);
  return total < 0 ? -1 : total;
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::~NavMesh() = default;

Result<std::unique_ptr<NavMesh>> NavMesh::build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                                const NavBuildSettings& s) {
  if (vertices.empty() || indices.size() < 3 || indices.size() % 3 != 0) {
    return Error{"cannot build a navigation mesh: no walkable geometry was given"};
  }
  for (int i : indices) {
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
      return Error{"cannot build a navigation mesh: a triangle names vertex " + std::to_string(i) + " of " +
                   std::to_string(vertices.size())};
    }
  }
  // Written as a negated "above 0" so that NaN is refused too; both values are divisors below.
  if (!(s.cell_size > 0.0f) || !(s.cell_height > 0.0f)) {
    return Error{"cannot build a navigation mesh: cell size and height must be above 0"};
  }
  const auto* verts = reinterpret_cast<const float*>(vertices.data());
  const int nverts = static_cast<int>(vertices.size());
  const int ntris = static_cast<int>(indices.size() / 3);

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope_degrees;
  // World units become whole cells, rounded against the agent so that the grid does not promise
  // more room than there is. With ch 0.5, a height of 1.8 needs 4 cells (3.6 up) and a climb of
  // 0.9 allows 1 (1.8 down); with cs 0.25, a radius of 0.6 takes 3 (2.4 up).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edge_max_length / cfg.cs);
  cfg.maxSimplificationError = s.edge_max_error;
  cfg.minRegionArea = static_cast<int>(s.region_min_size * s.region_min_size);
  cfg.mergeRegionArea = static_cast<int>(s.region_merge_size * s.region_merge_size);
  // 6 is the most vertices a Detour polygon holds (DT_VERTS_PER_POLYGON); dtCreateNavMeshData
  // refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = s.detail_sample_distance < 0.9f ? 0.0f : cfg.cs * s.detail_sample_distance;
  cfg.detailSampleMaxError = cfg.ch * s.detail_sample_max_error;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return Error{"cannot build a navigation mesh: the height field could not be made (out of memory?)"};
  }
  // 0 means not walkable, and the next call marks only triangles within the slope limit. Steep
  // ones are still rasterised, so walls block the space they fill.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, indices.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
    return Error{"cannot build a navigation mesh: rasterising the triangles failed"};
  }
  // The order matters: this filter makes obstacles within climbing height walkable, and run after
  // the ledge filter it could bring back spans that one had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    return Error{"cannot build a navigation mesh: the compact height field could not be made"};
  }
  solid.reset();
  // Erosion comes first so that regions form only where the agent's centre can stand,
  // walkableRadius cells from walls and edges. The regions grow from the distance field, so it
  // must exist before them. The 0 is the border size, which a single tile does not need.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return Error{"cannot build a navigation mesh: region building failed"};
  }
  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return Error{"cannot build a navigation mesh: contour building failed"};
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
    return Error{"cannot build a navigation mesh: polygon building failed"};
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  // Heights are sampled from the compact field, which therefore has to live until this step.
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return Error{"cannot build a navigation mesh: detail mesh building failed"};
  }
  if (poly->npolys == 0) return Error{"cannot build a navigation mesh: the geometry has no walkable surface"};
  for (int i = 0; i < poly->npolys; ++i) {
    // The remap must come before the shift: RC_WALKABLE_AREA is 63, too far to shift a 32-bit
    // value. Area 0 then gives the flag 1 << 0 = 1, the bit that an area_mask of 1 selects in
    // nearest_point.
    if (poly->areas[i] == RC_WALKABLE_AREA) poly->areas[i] = kGroundArea;
    poly->flags[i] = static_cast<unsigned short>(1u << poly->areas[i]);
  }

  dtNavMeshCreateParams params;
  // Zeroing leaves out what is not set below, such as off-mesh connections. The arrays are only
  // borrowed from poly and detail, which must live until dtCreateNavMeshData has copied them.
  std::memset(&params, 0, sizeof params);
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agent_height;
  params.walkableRadius = s.agent_radius;
  params.walkableClimb = s.agent_max_climb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int data_size = 0;
  if (!dtCreateNavMeshData(&params, &data, &data_size)) {
    return Error{"cannot build a navigation mesh: Detour refused the polygon mesh (too many vertices?)"};
  }
  return adopt(data, data_size, s);
}

// Takes ownership of data, which must come from Detour's allocator, whether it succeeds or not: a
// caller must not free it.
Result<std::unique_ptr<NavMesh>> NavMesh::adopt(unsigned char* data, int size, const NavBuildSettings& s) {
  std::unique_ptr<NavMesh> result(new NavMesh());
  result->settings_ = s;
  result->mesh_.reset(dtAllocNavMesh());
  if (!result->mesh_ || dtStatusFailed(result->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    // The mesh did not take the block, so it is still ours to free. After a successful init the
    // mesh frees it, which is why the query failure below does not.
    dtFree(data);
    return Error{"cannot load a navigation mesh: Detour refused its data"};
  }
  // The const reference picks the public overload of getTile; the non-const one is private to
  // dtNavMesh.
  const dtNavMesh& mesh = *result->mesh_;
  const dtMeshTile* tile = mesh.getTile(0);
  result->polygon_count_ = tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
  result->query_.reset(dtAllocNavMeshQuery());
  // 4096 is the size of the search's node pool; a path search that runs out of nodes gives a
  // partial path, not a failure.
  if (!result->query_ || dtStatusFailed(result->query_->init(result->mesh_.get(), 4096))) {
    return Error{"cannot build a navigation mesh: the query could not be made"};
  }
  return result;
}

Result<std::unique_ptr<NavMesh>> NavMesh::from_data(const std::vector<unsigned char>& bytes, const NavBuildSettings& s) {
  // Detour reads the header before it checks anything: too short is refused here.
  if (bytes.size() < sizeof(dtMeshHeader) || bytes.size() > static_cast<std::size_t>(1 << 30)) {
    return Error{"cannot load a navigation mesh: its data is too short"};
  }
  dtMeshHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    return Error{"cannot load a navigation mesh: its data is not of this Detour version"};
  }
  if (laid_out_size(header) != static_cast<long long>(bytes.size())) {
    return Error{"cannot load a navigation mesh: its data does not match its header"};
  }
  // The mesh releases its tile with dtFree, so it needs a block of its own from dtAlloc, not the
  // caller's vector.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
  if (data == nullptr) return Error{"cannot load a navigation mesh: out of memory"};
  std::memcpy(data, bytes.data(), bytes.size());
  return adopt(data, static_cast<int>(bytes.size()), s);
}

std::vector<unsigned char> NavMesh::data() const {
  const dtNavMesh& mesh = *mesh_;
  const dtMeshTile* tile = mesh.getTile(0);
  if (tile == nullptr || tile->data == nullptr) return {};
  return std::vector<unsigned char>(tile->data, tile->data + tile->dataSize);
}

std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& position, float max_distance, unsigned area_mask) const {
  if (!(max_distance > 0.0f)) return std::nullopt;
  dtQueryFilter filter;
  // Each bit selects one area. Detour's flags have 16 bits, so areas from 16 up are dropped; a
  // mask of 0 matches no polygon and gives nullopt.
  filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xffffu));
  filter.setExcludeFlags(0);
  const float center[3] = {position.x, position.y, position.z};
  const float extents[3] = {max_distance, max_distance, max_distance};
  dtPolyRef ref = 0;
  float nearest[3] = {0, 0, 0};
  if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0) return std::nullopt;
  const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
  const glm::vec3 d = found - position;
  // With max_distance 1, a point offset by (0.8, 0, 0.8) lies inside the box, but its squared
  // distance of 1.28 is above 1, so it is refused.
  if (d.x * d.x + d.y * d.y + d.z * d.z > max_distance * max_distance) return std::nullopt;  // the box corner
  return found;
}

// Snaps both ends to the mesh, finds the polygons between them, then reduces that corridor to its
// corners. The first and last points can thus differ from the arguments, and when the end cannot
// be reached the path stops at the closest place found. Empty when either end has no polygon
// nearby.
std::vector<glm::vec3> NavMesh::find_path(const glm::vec3& from, const glm::vec3& to) const {
  constexpr int kMaxPolys = 256;
  dtQueryFilter filter;
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  const float start[3] = {from.x, from.y, from.z};
  const float end[3] = {to.x, to.y, to.z};
  dtPolyRef start_ref = 0;
  dtPolyRef end_ref = 0;
  float start_on[3];
  float end_on[3];
  if (dtStatusFailed(query_->findNearestPoly(start, extents, &filter, &start_ref, start_on)) || start_ref == 0) return {};
  if (dtStatusFailed(query_->findNearestPoly(end, extents, &filter, &end_ref, end_on)) || end_ref == 0) return {};
  dtPolyRef polys[kMaxPolys];
  int poly_count = 0;
  if (dtStatusFailed(query_->findPath(start_ref, end_ref, start_on, end_on, &filter, polys, &poly_count, kMaxPolys)) ||
      poly_count == 0) {
    return {};
  }
  float corners[kMaxPolys * 3];
  int corner_count = 0;
  query_->findStraightPath(start_on, end_on, polys, poly_count, corners, nullptr, nullptr, &corner_count, kMaxPolys);
  std::vector<glm::vec3> path;
  for (int i = 0; i < corner_count; ++i) path.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  return path;
}

}  // namespace engine
