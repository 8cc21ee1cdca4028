/*
 * Builds the sun's shadow matrix: an orthographic box centred ahead of the eye, turned along the
 * sun and moved only in whole texels, so that shadow edges do not crawl as the camera moves.
 */
#include "engine/render/shadow_box.hpp"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"

namespace engine {

glm::mat4 sun_shadow_view_proj(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& sun_direction,
                               int map_size) {
  glm::vec3 ahead = forward;
  ahead.y = 0.0f;
  // Looking straight up or down leaves no horizontal part, and normalising a zero vector would
  // give NaN.
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  const glm::vec3 centre = eye + ahead * (kShadowBoxRadius * 0.55f);
  const glm::vec3 up = std::abs(sun_direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 turn = glm::mat4_cast(look_rotation(sun_direction, up));
  // Our world looks down +Z; GL's eye space down -Z: mirror Z in the view.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(turn);
  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * kShadowBoxRadius / static_cast<float>(map_size > 0 ? map_size : 1);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The view only turns, so these bounds carry the box's position; depth runs along -Z, hence the
  // negated c.z.
  const glm::mat4 projection = glm::ortho(c.x - kShadowBoxRadius, c.x + kShadowBoxRadius, c.y - kShadowBoxRadius,
                                          c.y + kShadowBoxRadius, -c.z - kShadowBoxDepth, -c.z + kShadowBoxDepth);
  return projection * view;
}

}  // namespace engine
