/*
 * Works out where UI rects lie, afresh on each call. RectTransform::rect() climbs to its parent's
 * rect, or to the canvas's root rect when the parent has no RectTransform, and applies anchors,
 * size and pivot on the way back down. The safe area narrows the parent before the anchors are
 * applied; overlays shift the finished rect. Canvas derives its scale and root rect from the
 * engine's screen size, while the insets and overlays are process-wide values shared by the
 * canvases.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// Set by the app before the first frame and read on the main thread; kept as one value.
SafeAreaInsets g_safe_area;
// Set by the app's overlay once a frame, read on the main thread.
std::vector<OverlayRect> g_overlays;

// std::clamp would let NaN through, so non-finite values become 0 first; infinity also gives 0,
// not 0.25.
float clamp_inset(float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 0.25f) : 0.0f; }

// How far a rect (canvas units) moves to clear the overlays along the edge of its half of the
// canvas whose columns it shares: down past those at the top, up past those at the bottom.
float overlay_shift(const Rect& r, const Rect& root) {
  const glm::vec2 size = root.size();
  const bool upper_half = r.center().y < root.min.y + size.y * 0.5f;
  float down = 0.0f;
  float up = 0.0f;
  for (const OverlayRect& o : g_overlays) {
    const float left = root.min.x + o.left * size.x;
    const float right = root.min.x + o.right * size.x;
    if (!(r.max.x > left && r.min.x < right)) continue;
    // Compares the overlay's middle with the screen's: a banner over 0..0.08 sums to 0.08 and is
    // at the top, one over 0.9..1 sums to 1.9 and is at the bottom.
    const bool at_top = o.top + o.bottom < 1.0f;
    // The largest overlay decides, they do not add up. The shift ignores the rect's own height and
    // position, which keeps a row together: bottom = 0.1 on a 720 high canvas moves it by 72.
    if (at_top && upper_half) down = std::max(down, std::clamp(o.bottom, 0.0f, 0.25f) * size.y);
    if (!at_top && !upper_half) up = std::max(up, std::clamp(1.0f - o.top, 0.0f, 0.25f) * size.y);
  }
  // A rect lies in one half only, so at least one of the two is 0.
  return down - up;
}
}  // namespace

void RectTransform::place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 rect_size, glm::vec2 rect_pivot) {
  anchor_min = anchor_max = anchor;
  anchored_position = offset;
  size = rect_size;
  pivot = rect_pivot;
}

void RectTransform::stretch(float margin) {
  anchor_min = glm::vec2(0.0f);
  anchor_max = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  anchored_position = glm::vec2(0.0f);
  // size is added to the anchors' span, hence the negative value; the centred pivot splits it
  // evenly. A margin of 10 in a 300 wide parent leaves 10..290.
  size = glm::vec2(-2.0f * margin);
}

Canvas* RectTransform::canvas() const { return object().get_in_parent<Canvas>(); }

Rect RectTransform::rect() const {
  // Stays an empty rect at the origin when there is neither a parent transform nor a canvas.
  Rect parent_rect;
  const Object* parent = object().parent();
  const RectTransform* parent_transform = parent != nullptr ? parent->get<RectTransform>() : nullptr;
  if (parent_transform != nullptr) {
    parent_rect = parent_transform->rect();
  } else if (const Canvas* c = object().get_in_parent<Canvas>()) {
    parent_rect = c->root_rect();
  }
  if (safe_area) {
    if (const Canvas* c = object().get_in_parent<Canvas>()) {
      const Rect safe = c->safe_rect();
      parent_rect.min = glm::max(parent_rect.min, safe.min);
      // The outer max collapses the rect to zero size, not a negative one, when parent and safe
      // rect do not overlap.
      parent_rect.max = glm::max(parent_rect.min, glm::min(parent_rect.max, safe.max));
    }
  }
  const glm::vec2 span = parent_rect.size();
  const glm::vec2 a0 = parent_rect.min + anchor_min * span;
  const glm::vec2 a1 = parent_rect.min + anchor_max * span;
  const glm::vec2 rect_size = (a1 - a0) + size;
  // Example in x: parent 0..1280, both anchors 1, pivot 1, position -20, size 200. The pivot lands
  // at 1260 and the rect is 1060..1260.
  const glm::vec2 pivot_at = a0 + (a1 - a0) * pivot + anchored_position;
  Rect r;
  r.min = pivot_at - rect_size * pivot;
  r.max = r.min + rect_size;
  // Children start from this shifted rect, so one that sets the flag as well can be moved a second
  // time.
  if (clear_of_overlays) {
    if (const Canvas* c = object().get_in_parent<Canvas>(); c != nullptr && !c->world_space) {
      const float dy = overlay_shift(r, c->root_rect());
      r.min.y += dy;
      r.max.y += dy;
    }
  }
  return r;
}

void Canvas::set_safe_area(SafeAreaInsets insets) {
  g_safe_area = {clamp_inset(insets.left), clamp_inset(insets.top), clamp_inset(insets.right), clamp_inset(insets.bottom)};
}

SafeAreaInsets Canvas::safe_area() { return g_safe_area; }

void Canvas::set_overlays(std::vector<OverlayRect> overlays) {
  overlays.erase(std::remove_if(overlays.begin(), overlays.end(),
                                [](const OverlayRect& o) {
                                  return !std::isfinite(o.left) || !std::isfinite(o.top) || !std::isfinite(o.right) ||
                                         !std::isfinite(o.bottom);
                                }),
                 overlays.end());
  g_overlays = std::move(overlays);
}

const std::vector<OverlayRect>& Canvas::overlays() { return g_overlays; }

float Canvas::scale() const {
  if (world_space) return 1.0f;
  const float w = static_cast<float>(engine().screen_width());
  const float h = static_cast<float>(engine().screen_height());
  const float by_height = reference_resolution.y > 0.0f ? h / reference_resolution.y : 1.0f;
  if (scale_mode == Scale::by_height || reference_resolution.x <= 0.0f) return by_height;
  // The smaller scale lets both reference sides fit. For 1280 x 720 on a 1080 x 1920 screen, by
  // height gives 2.67 and by width 0.84; the latter wins and the root rect grows to about 2276
  // units high.
  return std::min(by_height, w / reference_resolution.x);
}

Rect Canvas::safe_rect() const {
  Rect r = root_rect();
  if (world_space) return r;
  // Taken before the edges move, so that all four insets are fractions of the full rect.
  const glm::vec2 size = r.size();
  r.min += glm::vec2(g_safe_area.left * size.x, g_safe_area.top * size.y);
  r.max -= glm::vec2(g_safe_area.right * size.x, g_safe_area.bottom * size.y);
  return r;
}

Rect Canvas::root_rect() const {
  if (world_space) return Rect{{0.0f, 0.0f}, world_size};
  const float s = scale();
  return Rect{{0.0f, 0.0f},
              {static_cast<float>(engine().screen_width()) / s, static_cast<float>(engine().screen_height()) / s}};
}

void Canvas::awake() { UiSystem::in(scene()); }
void Canvas::on_scene_handover(Scene&) { UiSystem::in(scene()); }

}  // namespace engine
