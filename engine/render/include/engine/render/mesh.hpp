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
// A 1 x 1 plane in X-Z facing up.
MeshPtr plane();
// One mesh of several placed meshes (static level geometry baked into one buffer).
MeshPtr merge(const std::vector<std::pair<MeshPtr, glm::mat4>>& parts, std::string name);

}  // namespace meshes
}  // namespace engine
