#include "game/ShopStageFit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/trigonometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

using engine::Object;

ShopStageFit::Placing ShopStageFit::placing(Reach reach) const {
  const auto* camera = object().get<engine::Camera>();
  const float h = static_cast<float>(engine().screen_height());
  const float w = static_cast<float>(engine().screen_width());
  if (camera == nullptr || h <= 0.0f) return {nearest, 0.0f};
  // The room in screen pixels: sideways about the screen's middle (the arrows sit either side
  // of it), up and down between the texts above and the numbers below.
  const Object* ref = left_arrow.get();
  const auto* ref_rt = ref != nullptr ? ref->get<engine::RectTransform>() : nullptr;
  const float scale = ref_rt != nullptr && ref_rt->canvas() != nullptr ? ref_rt->canvas()->scale() : 1.0f;
  const auto rect_of = [](const engine::Handle<Object>& o) -> std::optional<engine::Rect> {
    const Object* x = o.get();
    const auto* rt = x != nullptr ? x->get<engine::RectTransform>() : nullptr;
    if (rt == nullptr || rt->canvas() == nullptr) return std::nullopt;
    const engine::Rect r = rt->rect();
    const float k = rt->canvas()->scale();
    return engine::Rect{r.min * k, r.max * k};
  };
  const float clear = margin * scale;
  float half_w = w * 0.5f;
  if (auto r = rect_of(left_arrow)) half_w = std::min(half_w, w * 0.5f - r->max.x - clear);
  if (auto r = rect_of(right_arrow)) half_w = std::min(half_w, r->min.x - w * 0.5f - clear);
  float top = 0.0f;
  float bottom = h;
  if (auto r = rect_of(above)) top = r->max.y + clear;
  if (auto r = rect_of(below)) bottom = r->min.y - clear;
  half_w = std::max(8.0f, half_w);
  const float half_h = std::max(8.0f, (bottom - top) * 0.5f);
  // Pixels per unit of tangent. Sideways, a circle of radius R seen from d spans
  // R / sqrt(d^2 - R^2); up and down, the nearest point (d - R away) is the tallest.
  const float k = (h * 0.5f) / std::tan(glm::radians(camera->field_of_view * 0.5f));
  const float r = reach.sideways;
  const float sideways = r * std::sqrt(1.0f + (k / half_w) * (k / half_w));
  const float vertical = r + reach.vertical * k / half_h;
  const float distance = std::max({nearest, sideways, vertical});
  // The model shows in the room's middle: the camera moves down as far as the middle is above.
  const float above_middle = h * 0.5f - (top + bottom) * 0.5f;
  return {distance, -above_middle * distance / k};
}

void ShopStageFit::late_update() {
  for (std::size_t i = 0; i < displays.size() && i < reaches.size(); ++i) {
    const Object* d = displays[i].get();
    if (d == nullptr || !d->active_self()) continue;
    const Placing p = placing(reaches[i]);
    object().set_local_position(d->local_position() + glm::vec3(0.0f, p.lift - kEyeBelowModel, -p.distance));
    return;
  }
}

}  // namespace game
