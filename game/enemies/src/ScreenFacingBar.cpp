#include "game/ScreenFacingBar.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"

namespace {

// tan(30 degrees): half the height of the default view at depth 1.
constexpr float kDefaultHalfView = 0.57735027f;

}  // namespace

void ScreenFacingBar::start() {
  rest_position_ = object().local_position();
  canvas_ = engine::handle_to(object().get<engine::Canvas>());
}

void ScreenFacingBar::show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (engine::Canvas* c = canvas_.get()) c->set_enabled(shown);
}

// After the updates, so that the camera has moved for this frame.
void ScreenFacingBar::late_update() {
  if (const engine::Image* f = fill.get(); f != nullptr && f->fill_amount() >= 1.0f) {
    show(false);
    return;
  }
  const engine::Camera* camera = engine::Camera::main_of(scene());
  if (camera == nullptr) return;
  const engine::Object& eye = camera->object();
  const glm::quat view = eye.rotation();
  // Where the bar stands in the camera's frame (x left, y up, z ahead).
  const glm::vec3 seen = glm::conjugate(view) * (object().position() - eye.position());
  const float depth = seen.z;
  const float tan_half = std::tan(glm::radians(camera->field_of_view) * 0.5f);
  const float growth = std::clamp(depth * (tan_half / kDefaultHalfView) / full_size_depth, 1.0f, max_growth);
  // On the screen when its circle (of the bar's half width, grown) meets the view's pyramid.
  const float reach = half_width * growth;
  const float aspect = static_cast<float>(engine().screen_width()) / static_cast<float>(engine().screen_height());
  const float half_up = depth * tan_half;
  const bool on_screen = depth > -reach && std::abs(seen.y) <= half_up + reach * 1.5f &&
                         std::abs(seen.x) <= half_up * aspect + reach * 1.5f;
  show(on_screen);
  if (!on_screen) return;
  growth_ = growth;
  // Its forward towards the viewer along the view axis: every bar of the screen is parallel
  // to it, wherever on the screen it is.
  object().set_rotation(view * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  object().set_local_scale({-growth_, growth_, growth_});
  object().set_local_position(rest_position_ + glm::vec3(0, half_height * (growth_ - 1.0f), 0));
}
