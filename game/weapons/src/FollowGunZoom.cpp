/*
 * Each late update sets this object's camera to the gun's field of view times ratio.
 */
#include "game/FollowGunZoom.hpp"

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"

namespace game {

void FollowGunZoom::late_update() {
  auto* main = object().get<engine::Camera>();
  if (main != nullptr && gun) main->field_of_view = gun->field_of_view * ratio;
}

}  // namespace game
