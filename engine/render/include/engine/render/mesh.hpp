#pragma once
// Meshes generated in code. Unit-sized shapes are shared and sized by their object's scale,
// so that the renderer can draw every copy of one shape in one instanced call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  float ao = 1.0f;  // ambient occlusion baked into the shape: 1 open, lower in creases and at the base
};

// A sphere around a shape, in the shape's own space.
struct BoundingSphere {
  glm::vec3 centre{0.0f};
  float radius = -1.0f;  // [Units: wu] below 0: not known yet (bounds_of() measures it)
};

struct Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
  BoundingSphere bounds;               // filled by the meshes made here
  // Copies of the same shape with ever fewer faces, drawn in its place when it is small on
  // screen (level_of_detail.hpp): coarser[0] at detail level 1, coarser[1] at level 2.
  std::vector<MeshPtr> coarser;
};

// A sphere holding every vertex of `mesh`: its stored bounds, measured when they are unknown.
BoundingSphere bounds_of(const Mesh& mesh);
// The detail level `level` of `mesh` (0: itself), the coarsest it has when asked for more.
const MeshPtr& mesh_at_level(const MeshPtr& mesh, int level);

namespace meshes {

// A 1 x 1 x 1 box centred on the origin.
MeshPtr box();
// A sphere of diameter 1.
MeshPtr sphere();
// A capsule 1 unit wide and 2 tall, upright along Y.
MeshPtr capsule();
// The same shapes with fewer faces, for the many small parts of bodies seen across a map.
MeshPtr low_sphere();
MeshPtr low_capsule();
// A cylinder of diameter 1 and height 1, upright along Y.
MeshPtr cylinder();
// A solid of revolution around Y from a profile of (radius, y) points listed from the bottom
// up, with `segments` faces around [Limit: >= 3]; normals follow the profile. Start and end
// the profile at radius 0 for a closed shape. Shared by its callers, like the shapes above.
MeshPtr revolve(std::string name, const std::vector<glm::vec2>& profile, int segments);
// A 1 x 1 plane in X-Z facing up.
MeshPtr plane();
// A surface of revolution around Y: `profile` lists (radius, y) points from the bottom up
// [Units: mesh units], `segments` faces around [Limit: >= 3]. The normals follow the profile; a
// point given twice makes a sharp rim there. A radius of 0 closes the shape on its axis.
MeshPtr lathe(const std::vector<glm::vec2>& profile, int segments, std::string name);
// A round tube through `points` (at least 2, none repeated), `radii` one for each point,
// `sides` faces around [Limit: >= 3]. An end is open, or rounded off with a half sphere of its
// radius beyond its point (fingers, sleeves, cables).
struct TubeEnds {
  bool round_start = false;
  bool round_end = true;
};
MeshPtr tube(const std::vector<glm::vec3>& points, const std::vector<float>& radii, int sides, TubeEnds ends,
             std::string name);
// The number of triangles of a mesh.
inline std::size_t triangle_count(const Mesh& m) { return m.indices.size() / 3; }
// One mesh of several placed meshes (static level geometry baked into one buffer).
MeshPtr merge(const std::vector<std::pair<MeshPtr, glm::mat4>>& parts, std::string name);

}  // namespace meshes
}  // namespace engine
