/*
 * Recomputes the camera's vertical view each frame, so a resized or rotated screen is followed at
 * once.
 */
#include "game/WideEnoughView.hpp"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/render/components.hpp"

namespace game {

float WideEnoughView::view_for(float fov, float aspect, float posed) {
  if (!(aspect > 0.0f) || !(posed > 0.0f) || aspect >= posed) return fov;
  // Width goes with tan(half view) * aspect: 40 degrees posed for 16:9 becomes about 65.8 on a
  // square screen.
  const float half = std::atan(std::tan(glm::radians(fov) * 0.5f) * posed / aspect);
  return std::min(glm::degrees(half * 2.0f), 150.0f);
}

void WideEnoughView::late_update() {
  auto* camera = object().get<engine::Camera>();
  if (camera == nullptr) return;
  const float aspect = static_cast<float>(engine().screen_width()) / static_cast<float>(std::max(1, engine().screen_height()));
  camera->field_of_view = view_for(field_of_view, aspect, posed_aspect);
}

}  // namespace game
