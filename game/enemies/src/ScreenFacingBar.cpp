#include "game/ScreenFacingBar.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"

namespace {

// tan(30 degrees): half the height of the default view at depth 1.
constexpr float kDefaultHalfView = 0.57735027f;

}  // namespace

void ScreenFacingBar::start() { rest_position_ = object().local_position(); }

// After the updates, so that the camera has moved for this frame.
void ScreenFacingBar::late_update() {
  const engine::Camera* camera = engine::Camera::main_of(scene());
  if (camera == nullptr) return;
  const engine::Object& eye = camera->object();
  const glm::quat view = eye.rotation();
  const glm::vec3 forward = view * glm::vec3(0, 0, 1);
  // Its forward towards the viewer along the view axis: every bar of the screen is parallel
  // to it, wherever on the screen it is.
  object().set_rotation(view * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  const float depth = glm::dot(object().position() - eye.position(), forward);
  const float half_view = std::tan(glm::radians(camera->field_of_view) * 0.5f) / kDefaultHalfView;
  growth_ = std::clamp(depth * half_view / full_size_depth, 1.0f, max_growth);
  object().set_local_scale({-growth_, growth_, growth_});
  object().set_local_position(rest_position_ + glm::vec3(0, half_height * (growth_ - 1.0f), 0));
}
