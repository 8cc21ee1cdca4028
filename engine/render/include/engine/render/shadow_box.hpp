#pragma once
// The sun's view for its shadow map: an orthographic box along the sun, around what the
// camera looks at. Only what is inside it casts shadows.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

constexpr float kShadowBoxRadius = 34.0f;  // half the box's width and height [Units: wu]
constexpr float kShadowBoxDepth = 90.0f;   // half its length along the sun [Units: wu]

// The box's view-projection for a camera at `eye` looking along `forward`, with the sun
// shining along `sun_direction` (a unit vector) into a map `map_size` texels a side. The box
// sits ahead of the camera and moves in whole texels, so that the shadows' edges hold
// still while the camera turns and walks.
glm::mat4 sun_shadow_view_proj(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& sun_direction, int map_size);

}  // namespace engine
