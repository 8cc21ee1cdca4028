#include "game/ViewModelFraming.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "game/WeaponCommon.hpp"

namespace game {

glm::vec3 ViewModelFraming::camera_offset(glm::vec3 rig_in_eye, float aspect, float posed_aspect, float lateral) {
  if (!(aspect > 0.0f) || !(posed_aspect > 0.0f) || aspect >= posed_aspect) return glm::vec3(0.0f);
  // The rig looks `shrink` times its posed size: the same share of the narrower width. Seen
  // from `1 / shrink` times as far, the rig's rest point keeps its place on the screen when
  // the camera also rises by what the rig's drop below the eye grows to.
  const float shrink = aspect / posed_aspect;
  const float grow = 1.0f - 1.0f / shrink;  // negative: back and up
  return {0.0f, rig_in_eye.y * grow * std::clamp(lateral, 0.0f, 1.0f), rig_in_eye.z * grow};
}

void ViewModelFraming::late_update() {
  const float width = static_cast<float>(engine().screen_width());
  const float height = static_cast<float>(std::max(1, engine().screen_height()));
  const WeaponCommon* w = weapon.get();
  const float target = w != nullptr && w->aiming() ? 0.0f : 1.0f;
  const float step = aim_speed * static_cast<float>(engine().clock().delta_seconds());
  lateral_ += (target - lateral_) * std::clamp(step, 0.0f, 1.0f);
  object().set_local_position(camera_offset(rig_in_eye, width / height, posed_aspect, lateral_));
}

}  // namespace game
