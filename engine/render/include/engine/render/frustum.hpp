#pragma once
// The volume a view sees, for culling: the six planes of a view-projection's clip space
// (a camera's perspective or the sun's orthographic shadow box alike).

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.hpp"

namespace engine {

class Frustum {
 public:
  // The volume whose points `view_proj` maps into GL's clip cube (-w..w on every axis).
  explicit Frustum(const glm::mat4& view_proj);
  // False only when the sphere lies wholly outside one of the planes: a sphere that straddles
  // an edge counts as seen. (Near a corner it may pass though it is just outside: drawn for
  // nothing, never missing.)
  bool intersects(const BoundingSphere& sphere) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz a unit normal pointing inside, w its offset
};

// `local` placed by `model`: its centre moved, its radius grown by the largest scale.
BoundingSphere world_bounds(const BoundingSphere& local, const glm::mat4& model);

}  // namespace engine
