/*
 * Sets the rotation from unscaled time instead of adding to it, so frame rate causes no drift.
 */
#include "game/TurnSlowly.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"

namespace game {

void TurnSlowly::late_update() {
  const float t = static_cast<float>(engine().clock().unscaled_time_seconds());
  // The tilt applies first, so its axis turns with the model.
  object().set_local_rotation(glm::angleAxis(glm::radians(-90.0f + degrees_per_second * t), glm::vec3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(kTiltDegrees * std::sin(t * 0.7f)), glm::vec3(1, 0, 0)));
}

}  // namespace game
