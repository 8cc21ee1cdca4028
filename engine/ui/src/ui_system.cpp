#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {
namespace {

bool takes_touches(const Object& o) {
  if (const auto* image = o.get<Image>(); image != nullptr && image->enabled() && image->raycast_target) return true;
  // These count even when disabled, so a disabled button still stops the touch from reaching what
  // lies beneath.
  return o.get<Button>() != nullptr || o.get<Slider>() != nullptr;
}

// The last (topmost-drawn) object of the tree under `o` that takes touches at `p`.
Object* topmost_at(Object& o, glm::vec2 p) {
  if (!o.active_in_hierarchy()) return nullptr;
  const RectTransform* rt = o.get<RectTransform>();
  const RectMask* mask = o.get<RectMask>();
  // A mask hides only the children outside its rect; the object itself is still tested below.
  const bool children_shown = mask == nullptr || !mask->enabled() || rt == nullptr || rt->rect().contains(p);
  // Backwards, because later children are drawn on top. They come before the object itself and,
  // without a mask, may be hit outside its rect.
  for (std::size_t i = o.child_count(); children_shown && i-- > 0;) {
    if (Object* hit = topmost_at(o.child(i), p)) return hit;
  }
  if (rt != nullptr && takes_touches(o) && rt->rect().contains(p)) return &o;
  return nullptr;
}

}  // namespace

UiSystem& UiSystem::in(Scene& scene) {
  if (UiSystem* s = scene.system<UiSystem>()) return *s;
  return scene.add_system(std::make_unique<UiSystem>(scene));
}

Object* UiSystem::hit_test(glm::vec2 screen_px) const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene_->find_all<Canvas>()) {
    if (!c->world_space && c->enabled()) canvases.push_back(c);
  }
  // Highest sort_order first; the stable sort keeps the found order among equals, and the first
  // canvas with a hit wins.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order > b->sort_order; });
  for (Canvas* c : canvases) {
    if (Object* hit = topmost_at(c->object(), c->to_canvas(screen_px))) return hit;
  }
  return nullptr;
}

void UiSystem::pointer_down(int pointer, glm::vec2 screen_px) {
  if (captured_.count(pointer) != 0) return;
  Object* hit = hit_test(screen_px);
  if (hit == nullptr) return;
  if (Button* b = hit->get_in_parent<Button>(); b != nullptr && b->active_and_enabled()) {
    captured_[pointer] = Capture{b->object().handle()};
    if (!b->interactable) return;
    // A press starts with the first pointer on the button; more pointers join that press.
    if (b->press_count_++ == 0) {
      b->click_due_ = false;
      invoke_all(b->on_down);
    }
    return;
  }
  if (Slider* s = hit->get_in_parent<Slider>(); s != nullptr && s->active_and_enabled()) {
    captured_[pointer] = Capture{s->object().handle()};
    if (s->interactable) drag_slider(s->object(), screen_px);
  }
}

void UiSystem::pointer_move(int pointer, glm::vec2 screen_px) {
  auto it = captured_.find(pointer);
  if (it == captured_.end()) return;
  Object* target = it->second.target.get();
  if (target != nullptr && target->get<Slider>() != nullptr && target->get<Slider>()->interactable) {
    drag_slider(*target, screen_px);
  }
}

void UiSystem::pointer_up(int pointer, glm::vec2 screen_px) {
  auto it = captured_.find(pointer);
  if (it == captured_.end()) return;
  Object* target = it->second.target.get();
  captured_.erase(it);
  if (target == nullptr) return;
  Button* b = target->get<Button>();
  if (b == nullptr || !b->interactable || b->press_count_ == 0) return;
  // A click needs a pointer to come up over the button, and the button still to be shown.
  Object* over = target->active_in_hierarchy() ? hit_test(screen_px) : nullptr;
  if (over != nullptr && over->get_in_parent<Button>() == b) b->click_due_ = true;
  if (--b->press_count_ > 0) return;
  // The press ends with its last pointer, and gives one click however many pointers it had:
  // two fingers lifting off BUY in one frame buy once.
  invoke_all(b->on_up);
  if (b->click_due_) {
    b->click_due_ = false;
    invoke_all(b->on_click);
  }
}

void UiSystem::drag_slider(Object& slider_object, glm::vec2 screen_px) {
  Slider* s = slider_object.get<Slider>();
  const RectTransform* rt = slider_object.get<RectTransform>();
  const Canvas* c = rt != nullptr ? rt->canvas() : nullptr;
  if (s == nullptr || c == nullptr) return;
  const Rect r = rt->rect();
  const float x = c->to_canvas(screen_px).x;
  // A slider from 100 to 300 touched at 150 gives 0.25, which in a range of 0 to 10 sets 2.5.
  // Points beyond the ends are clamped, and a rect without width gives the minimum.
  const float t = r.size().x > 0.0f ? std::clamp((x - r.min.x) / r.size().x, 0.0f, 1.0f) : 0.0f;
  s->set_value(s->min_value + t * (s->max_value - s->min_value));
}

void UiSystem::frame_begin(Scene& scene) {
  Engine& e = scene.engine();
  const Input& input = e.input();
  const glm::vec2 mouse = input.pointer_position();
  // A locked pointer is the view's: its hidden cursor points at no widget.
  if (input.pointer_pressed(PointerButton::Left) && !input.pointer_locked()) pointer_down(kMousePointer, mouse);
  if (input.pointer_held(PointerButton::Left)) pointer_move(kMousePointer, mouse);
  if (input.pointer_released(PointerButton::Left)) pointer_up(kMousePointer, mouse);
  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::Began: pointer_down(t.id, t.position); break;
      case TouchPhase::Moved: pointer_move(t.id, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: pointer_up(t.id, t.position); break;
    }
  }
  // A widget that went away (its screen hidden, its object removed) lets go of its finger.
  for (auto it = captured_.begin(); it != captured_.end();) {
    Object* target = it->second.target.get();
    if (target == nullptr || !target->active_in_hierarchy()) {
      if (target != nullptr) {
        if (Button* b = target->get<Button>(); b != nullptr && b->press_count_ > 0 && --b->press_count_ == 0) {
          b->click_due_ = false;
          invoke_all(b->on_up);
        }
      }
      it = captured_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
