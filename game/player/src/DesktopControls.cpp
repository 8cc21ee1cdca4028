#include "game/DesktopControls.hpp"

#include <iterator>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/widgets.hpp"
#include "packages/touch_controls.hpp"

namespace {

using engine::Key;
using engine::PointerButton;

// The on-screen button each key or mouse button works; the mouse buttons only while the
// mouse turns the view.
struct Binding {
  const char* button;
  Key key;              // Key::Count: a mouse button
  PointerButton mouse;  // PointerButton::Count: a key
};
constexpr Binding kBindings[] = {
    {"Jump", Key::Space, PointerButton::Count},
    {"Run", Key::LeftShift, PointerButton::Count},
    {"Reload", Key::R, PointerButton::Count},
    {"Grenade", Key::G, PointerButton::Count},
    {"Knife", Key::F, PointerButton::Count},
    {"Fire", Key::Count, PointerButton::Left},
    {"Zoom", Key::Count, PointerButton::Right},
};

}  // namespace

void DesktopControls::resolve() {
  resolved_ = true;
  buttons_.resize(std::size(kBindings));
  engine::Object* root = controls.get();
  if (root == nullptr) return;
  for (std::size_t i = 0; i < std::size(kBindings); ++i) {
    if (engine::Object* o = root->find_child(kBindings[i].button)) {
      if (auto* b = o->get<engine::Button>()) buttons_[i].button = engine::Handle<engine::Button>(*b);
    }
  }
  if (engine::Object* o = root->find_child("LookPad")) {
    if (auto* pad = o->get<touch::LookPad>()) look_ = engine::Handle<touch::LookPad>(*pad);
  }
}

void DesktopControls::press(Held& held) {
  engine::Button* b = held.button.get();
  if (b == nullptr || held.down || !b->interactable) return;  // a locked button takes the press, does nothing
  held.down = true;
  engine::invoke_all(b->on_down);
}

void DesktopControls::release(Held& held) {
  if (!held.down) return;
  held.down = false;
  if (engine::Button* b = held.button.get()) engine::invoke_all(b->on_up);
}

void DesktopControls::update() {
  if (!resolved_) resolve();
  engine::Input& in = engine().input();
  touch::LookPad* pad = look_.get();
  const bool shown = pad != nullptr && pad->object().active_in_hierarchy();

  // The pointer lock is the app's (the shell lets go of it when the window loses focus); the
  // look pad follows its changes, and a new scene's pad takes it over.
  if (pad != nullptr && in.pointer_locked() != lock_seen_) {
    lock_seen_ = in.pointer_locked();
    pad->mouse = lock_seen_;
  }
  if (in.pressed(Key::Tab) && pad != nullptr) {
    const bool look = shown && !pad->mouse;
    pad->mouse = look;
    in.set_pointer_locked(look);
    lock_seen_ = look;
  }

  const bool mouse_looks = shown && pad->mouse;
  for (std::size_t i = 0; i < std::size(kBindings); ++i) {
    const Binding& binding = kBindings[i];
    Held& held = buttons_[i];
    const engine::Button* b = held.button.get();
    const bool control_shown = shown && b != nullptr && b->active_and_enabled();
    const bool by_key = binding.key != Key::Count;
    const bool went_down = by_key ? in.pressed(binding.key) : mouse_looks && in.pointer_pressed(binding.mouse);
    const bool went_up = by_key ? in.released(binding.key) : in.pointer_released(binding.mouse);
    if (held.down && (went_up || !control_shown)) release(held);
    if (went_down && control_shown) press(held);
  }
}
