/*
 * Computes the camera's pose from unscaled time alone, so it keeps moving at any time scale.
 */
#include "game/MenuOrbitCamera.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"

namespace game {

void MenuOrbitCamera::late_update() {
  // At 2.2 degrees per second a full circle takes about 164 s.
  const float a = glm::radians(200.0f + degrees_per_second * static_cast<float>(engine().clock().unscaled_time_seconds()));
  const glm::vec3 eye(std::sin(a) * radius, height + std::sin(a * 3.0f) * 0.6f, std::cos(a) * radius);
  const glm::vec3 target(0.0f, 2.0f, 0.0f);
  object().set_local_position(eye);
  object().set_local_rotation(engine::look_rotation(target - eye));
}

}  // namespace game
