#include "engine/render/frustum.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
  // A point is inside when -w <= x, y, z <= w in clip space; each side is one row of the
  // matrix added to or taken from its last row (glm is column-major: m[column][row]).
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(axis * 2)] = w + row(axis);
    planes_[static_cast<std::size_t>(axis * 2 + 1)] = w - row(axis);
  }
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::intersects(const BoundingSphere& s) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), s.centre) + p.w >= -s.radius; });
}

BoundingSphere world_bounds(const BoundingSphere& local, const glm::mat4& model) {
  const float scale = std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return {glm::vec3(model * glm::vec4(local.centre, 1.0f)), local.radius * scale};
}

}  // namespace engine
