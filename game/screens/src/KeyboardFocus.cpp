/*
 * Moves a highlighted focus over the buttons and sliders of a screen by keyboard and draws a ring
 * round the focused one. Each update gathers the usable controls afresh under the object that
 * `root` returns, then lets one key show, press, adjust or move the focus. The late update places
 * the ring from the state that update left: `focused_`, the control's handle, and `keyboard_`,
 * which a click or touch clears. `add_keyboard_focus` builds the ring hidden, and nothing can be
 * focused until `root` is set on the component it returns.
 */
#include "game/KeyboardFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/screens/ui_kit.hpp"

namespace game {
namespace {

using engine::Object;

bool focusable(const Object& o) {
  if (const auto* b = o.get<engine::Button>()) return b->interactable && b->enabled();
  if (const auto* s = o.get<engine::Slider>()) return s->interactable && s->enabled();
  return false;
}

// The shown, usable controls under `o`, in the order they were built.
void collect(Object& o, std::vector<Object*>& out) {
  // An inactive object ends the walk here, so controls on a hidden page can't take the focus.
  if (!o.active_in_hierarchy()) return;
  if (focusable(o) && o.get<engine::RectTransform>() != nullptr) out.push_back(&o);
  for (std::size_t i = 0; i < o.child_count(); ++i) collect(o.child(i), out);
}

glm::vec2 centre(const Object& o) { return o.get<engine::RectTransform>()->rect().center(); }

// The nearest control in direction `dir`, favouring those straight ahead.
Object* nearest(const std::vector<Object*>& controls, const Object& from, glm::vec2 dir) {
  const glm::vec2 c = centre(from);
  Object* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (Object* o : controls) {
    if (o == &from) continue;
    const glm::vec2 d = centre(*o) - c;
    const float ahead = d.x * dir.x + d.y * dir.y;
    // Controls behind, or level to within one unit, are no candidates. This keeps Right from
    // jumping to a control straight below.
    if (ahead <= 1.0f) continue;
    const float aside = std::abs(d.x * dir.y - d.y * dir.x);
    // Distance to the side costs two and a half times distance ahead: 100 ahead and 40 aside
    // scores 200, and loses to a control 180 straight ahead.
    const float score = ahead + 2.5f * aside;
    if (score < best_score) {
      best_score = score;
      best = o;
    }
  }
  return best;
}

void press(Object& o) {
  auto* b = o.get<engine::Button>();
  if (b == nullptr) return;
  // A key press is a whole tap: down, up and click, in the order a finger gives them.
  const engine::EventList down = b->on_down;
  const engine::EventList up = b->on_up;
  const engine::EventList click = b->on_click;
  // All three lists were copied before the first handler runs, so a handler that changes or
  // destroys the button can't disturb the calls still to come.
  engine::invoke_all(down);
  engine::invoke_all(up);
  engine::invoke_all(click);
}

// The anchors span one edge of the ring and the size along that edge is 0, so the bar stretches as
// the ring is resized and keeps its thickness.
engine::Object& bar(engine::Scene& s, Object& ring, const char* name, glm::vec2 a_min, glm::vec2 a_max, glm::vec2 pivot,
                    glm::vec2 size) {
  Object& o = s.create_object(name, &ring);
  auto& rt = o.add<engine::RectTransform>();
  rt.anchor_min = a_min;
  rt.anchor_max = a_max;
  rt.pivot = pivot;
  rt.size = size;
  ui::image(o, {1.0f, 0.86f, 0.35f, 1.0f});
  return o;
}

}  // namespace

void KeyboardFocus::update() {
  const engine::Input& in = engine().input();
  // Only the showing stops; `focused_` stays, so the next key brings the ring back to the same
  // control.
  if (in.pointer_pressed(engine::PointerButton::Left) || !in.touches().empty()) keyboard_ = false;
  using engine::Key;
  // A key counts by its place too: an arrow or Enter bound to an action of the play reaches
  // the game as that action's key, and still moves and presses the focus here.
  auto pressed = [&in](Key k) { return in.pressed(k) || in.key_pressed_by_position() == k; };
  const bool any_key = pressed(Key::Up) || pressed(Key::Down) || pressed(Key::Left) || pressed(Key::Right) ||
                       pressed(Key::Tab) || pressed(Key::Return);
  // Escape is handled before `keys_taken` is asked, so it still goes back while something else is
  // taking the keys.
  if (pressed(Key::Escape) && back) {
    back();
    return;
  }
  if (keys_taken && keys_taken()) return;
  Object* top = root ? root() : nullptr;
  if (top == nullptr || !any_key) return;
  std::vector<Object*> controls;
  collect(*top, controls);
  if (controls.empty()) return;
  Object* current = focused_.get();
  if (current == nullptr || std::find(controls.begin(), controls.end(), current) == controls.end() || !keyboard_) {
    // The first key only shows where the focus is.
    if (current == nullptr || std::find(controls.begin(), controls.end(), current) == controls.end()) {
      // The old focus is gone, hidden or disabled, so start again from the first control built.
      current = controls.front();
    }
    focused_ = current->handle();
    keyboard_ = true;
    return;
  }
  if (pressed(Key::Return)) {
    press(*current);
    return;
  }
  // On a slider Left and Right change the value and never reach the moves below; Up, Down or Tab
  // leaves it.
  if (auto* slider = current->get<engine::Slider>(); slider != nullptr && (pressed(Key::Left) || pressed(Key::Right))) {
    // A twentieth of the range for each press: a slider from 20 to 300 moves by 14.
    const float step = (slider->max_value - slider->min_value) * 0.05f;
    slider->set_value(slider->value() + (pressed(Key::Right) ? step : -step));
    return;
  }
  Object* next = nullptr;
  if (pressed(Key::Tab)) {
    const auto it = std::find(controls.begin(), controls.end(), current);
    const auto i = static_cast<std::size_t>(it - controls.begin());
    const bool backwards = in.held(Key::LeftShift) || in.held(Key::RightShift);
    // Adding size - 1 steps back without taking an unsigned index below zero: from 0 among 4
    // controls, (0 + 3) % 4 gives 3, the last.
    next = controls[(i + (backwards ? controls.size() - 1 : 1)) % controls.size()];
  } else if (pressed(Key::Up)) {
    next = nearest(controls, *current, {0, -1});
  } else if (pressed(Key::Down)) {
    next = nearest(controls, *current, {0, 1});
  } else if (pressed(Key::Left)) {
    next = nearest(controls, *current, {-1, 0});
  } else if (pressed(Key::Right)) {
    next = nearest(controls, *current, {1, 0});
  }
  // With nothing in that direction the focus stays where it is.
  if (next != nullptr) focused_ = next->handle();
}

void KeyboardFocus::late_update() {
  Object* r = ring.get();
  if (r == nullptr) return;
  Object* top = root ? root() : nullptr;
  Object* f = focused_.get();
  // Checked again each frame, since the control may have been hidden, disabled or destroyed after
  // it took the focus.
  const bool show = keyboard_ && f != nullptr && top != nullptr && f->active_in_hierarchy() && focusable(*f);
  r->set_active(show);
  if (!show) return;
  const engine::Rect rect = f->get<engine::RectTransform>()->rect();
  constexpr float kMargin = 6.0f;
  r->get<engine::RectTransform>()->place({0, 0}, rect.min - glm::vec2(kMargin), rect.size() + glm::vec2(2 * kMargin),
                                         {0, 0});
}

KeyboardFocus& add_keyboard_focus(engine::Scene& s, Object& canvas) {
  Object& ring = s.create_object("FocusRing", &canvas);
  ring.add<engine::RectTransform>();
  constexpr float kWidth = 5.0f;
  bar(s, ring, "Top", {0, 0}, {1, 0}, {0.5f, 0}, {0, kWidth});
  bar(s, ring, "Bottom", {0, 1}, {1, 1}, {0.5f, 1}, {0, kWidth});
  bar(s, ring, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {kWidth, 0});
  bar(s, ring, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {kWidth, 0});
  ring.set_active(false);
  auto& focus = canvas.add<KeyboardFocus>();
  focus.ring = ring.handle();
  return focus;
}

}  // namespace game
