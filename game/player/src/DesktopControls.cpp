#include "game/DesktopControls.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/widgets.hpp"
#include "game/KeyBindings.hpp"
#include "game/signals.hpp"
#include "packages/touch_controls.hpp"

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::PointerButton;
using gun = game::signals::gunHandler;

// The on-screen button each action works, and the pad buttons that work it too.
struct Binding {
  const char* button;
  game::Action action;
  PadButton pad;
  PadButton pad2;
};
constexpr Binding kBindings[] = {
    {"Jump", game::Action::jump, PadButton::A, PadButton::Count},
    {"Run", game::Action::run, PadButton::LeftShoulder, PadButton::LeftStick},
    {"Reload", game::Action::reload, PadButton::X, PadButton::Count},
    {"Grenade", game::Action::grenade, PadButton::RightShoulder, PadButton::Count},
    {"Knife", game::Action::knife, PadButton::B, PadButton::Count},
    {"Fire", game::Action::fire, PadButton::Count, PadButton::Count},
    {"Zoom", game::Action::aim, PadButton::Count, PadButton::Count},
};
constexpr std::size_t kFire = 5;
constexpr std::size_t kZoom = 6;

// A trigger counts as pulled past the first value and let go below the second.
constexpr float kTriggerOn = 0.5f;
constexpr float kTriggerOff = 0.3f;
constexpr double kWheelRestSeconds = 0.25;  // a smooth wheel sends many events per notch

constexpr engine::Input::Rumble kShotRumble{0.25f, 0.6f, 90};
constexpr engine::Input::Rumble kHurtRumble{0.8f, 0.3f, 180};

bool held_input(const engine::Input& in, game::Binding b, bool mouse_looks) {
  return b.key != Key::Count ? in.held(b.key) : mouse_looks && in.pointer_held(b.mouse);
}
bool pressed_input(const engine::Input& in, game::Binding b, bool mouse_looks) {
  return b.key != Key::Count ? in.pressed(b.key) : mouse_looks && in.pointer_pressed(b.mouse);
}

// A click that lands on a button or slider belongs to it, not to the play area.
bool on_control(engine::Scene& scene, glm::vec2 px) {
  const engine::Object* hit = engine::UiSystem::in(scene).hit_test(px);
  return hit != nullptr &&
         (hit->get_in_parent<engine::Button>() != nullptr || hit->get_in_parent<engine::Slider>() != nullptr);
}

}  // namespace

engine::Object* DesktopControls::hint() const {
  engine::Object* o = hint_.get();
  return o != nullptr && o->active_self() ? o : nullptr;
}

void DesktopControls::start() {
  if (engine().platform().kind() == engine::PlatformKind::other && engine().prefs().read_int(kHintShown) != 1) {
    show_hint();
  }
}

void DesktopControls::show_hint() {
  engine::Object* slot = hint_slot.get();
  if (slot == nullptr) return;
  engine::Object& panel = scene().create_object("DesktopHint", slot);
  panel.add<engine::RectTransform>().stretch();
  auto& back = panel.add<engine::Image>();
  back.color = {0.05f, 0.06f, 0.08f, 0.78f};
  back.raycast_target = false;  // a click through it still captures the mouse
  engine::Object& label = scene().create_object("Label", &panel);
  label.add<engine::RectTransform>().stretch();
  auto& text = label.add<engine::Text>();
  text.text = kHintText;
  text.font_size = 28.0f;
  text.color = {1.0f, 0.86f, 0.35f, 1.0f};
  hint_ = panel.handle();
  hint_left_ = kHintSeconds;
  // Stored at once: shown once, even when the level is left before it fades.
  engine().prefs().write_int(kHintShown, 1);
}

void DesktopControls::update_hint(double dt) {
  engine::Object* h = hint_.get();
  if (h == nullptr || !h->active_self()) return;
  hint_left_ -= dt;
  // Its job is done once the first creature is there to be looked at.
  if (hint_left_ <= 0.0 || creature_in_view()) {
    h->set_active(false);
    return;
  }
  if (auto* text = h->get_in_children<engine::Text>()) {
    text->text = engine().input().last_kind() == engine::InputKind::touch ? kTouchHintText : kHintText;
  }
}

bool DesktopControls::creature_in_view() const {
  const engine::Object* player = scene().find_with_tag("Player");
  if (player == nullptr) return false;
  const glm::vec3 at = player->position();
  glm::vec3 ahead = player->forward();
  ahead.y = 0.0f;
  if (glm::length(ahead) < 1e-4f) return false;
  ahead = glm::normalize(ahead);
  const float cos_limit = std::cos(glm::radians(kInViewDegrees));
  for (const engine::Object* head : scene().find_all_with_tag("Headshot")) {
    glm::vec3 to = head->position() - at;
    to.y = 0.0f;
    const float d = glm::length(to);
    if (d > 1e-3f && d < kInViewDistance && glm::dot(to / d, ahead) > cos_limit) return true;
  }
  return false;
}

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
  if (auto* stick = root->get_in_children<touch::Joystick>()) stick_ = engine::Handle<touch::Joystick>(*stick);
}

void DesktopControls::hold(Held& held, unsigned source, bool down) {
  engine::Button* b = held.button.get();
  const unsigned before = held.sources;
  if (down) {
    if (b == nullptr || !b->interactable || (before & source) != 0) return;  // a locked button takes the press, does nothing
    held.sources |= source;
    if (before == 0) engine::invoke_all(b->on_down);
  } else {
    held.sources &= ~source;
    if (before != 0 && held.sources == 0 && b != nullptr) engine::invoke_all(b->on_up);
  }
}

void DesktopControls::tap(Held& held) {
  engine::Button* b = held.button.get();
  if (b == nullptr || !b->interactable || held.sources != 0) return;
  engine::invoke_all(b->on_down);
  engine::invoke_all(b->on_up);
}

void DesktopControls::update_mouse(touch::LookPad& pad, bool shown) {
  engine::Input& in = engine().input();
  // The pointer lock is the app's (the shell lets go of it when the window loses focus); the
  // look pad follows its changes, and a new scene's pad takes it over.
  if (in.pointer_locked() != lock_seen_) {
    lock_seen_ = in.pointer_locked();
    pad.mouse = lock_seen_;
  }
  bool look = pad.mouse;
  if (in.pressed(Key::Tab)) look = shown && !pad.mouse;
  if (in.pressed(Key::Escape)) look = false;  // the pause takes the same key
  if (shown && !pad.mouse && in.pointer_pressed(PointerButton::Left) && !on_control(scene(), in.pointer_position())) {
    look = true;  // the click only captures: it fires no shot
  }
  if (look != pad.mouse) {
    pad.mouse = look;
    in.set_pointer_locked(look);
    lock_seen_ = look;
  }
}

void DesktopControls::update_pad(touch::LookPad* pad, bool shown) {
  engine::Input& in = engine().input();
  if (!shown) {
    boost_held_ = 0.0;
    return;
  }
  in.claim_pad();  // A and B are the play's, not the menus' Return and Escape
  const double dt = engine().clock().unscaled_delta_seconds();
  if (touch::Joystick* stick = stick_.get()) {
    const glm::vec2 move = engine::apply_dead_zone({in.pad_axis(PadAxis::LeftX), in.pad_axis(PadAxis::LeftY)},
                                                   stick_dead_zone);
    if (move != glm::vec2(0.0f)) stick->steer({move.x, -move.y});
  }
  const glm::vec2 look = engine::apply_dead_zone({in.pad_axis(PadAxis::RightX), in.pad_axis(PadAxis::RightY)},
                                                 look_dead_zone);
  const float amount = std::sqrt(look.x * look.x + look.y * look.y);
  boost_held_ = amount > 0.9f ? boost_held_ + dt : 0.0;
  if (pad != nullptr && amount > 0.0f) {
    // Squared response: small deflections aim finely; held over, the turn speeds up.
    const float ramp = static_cast<float>(std::min(boost_held_ / std::max(pad_boost_seconds, 1e-3), 1.0));
    const float speed = pad_turn_speed * pad_sensitivity * amount * (1.0f + (pad_turn_boost - 1.0f) * ramp);
    const glm::vec2 turn = look / amount * speed * static_cast<float>(dt);
    pad->turn({turn.x, -turn.y});
  }
}

void DesktopControls::update() {
  if (!resolved_) resolve();
  engine::Input& in = engine().input();
  touch::LookPad* pad = look_.get();
  const bool shown = pad != nullptr && pad->object().active_in_hierarchy();
  const double dt = engine().clock().unscaled_delta_seconds();

  update_hint(dt);
  // As the frame began: the click that captures the mouse fires no shot.
  const bool mouse_looks = shown && pad->mouse;
  if (pad != nullptr) update_mouse(*pad, shown);

  // The touch controls are drawn while touch is what the player uses (or nothing yet).
  const engine::InputKind kind = in.last_kind();
  const bool drawn = kind == engine::InputKind::touch || kind == engine::InputKind::none;
  if (engine::Object* root = controls.get(); root != nullptr && drawn != drawn_) {
    drawn_ = drawn;
    touch::set_controls_drawn(*root, drawn);
  }

  for (std::size_t i = 0; i < std::size(kBindings); ++i) {
    const Binding& binding = kBindings[i];
    Held& held = buttons_[i];
    const engine::Button* b = held.button.get();
    const bool control_shown = shown && b != nullptr && b->active_and_enabled();
    if (!control_shown) {
      hold(held, kByKey, false);
      hold(held, kByPad, false);
      continue;
    }
    const game::Binding input = game::info(binding.action).game_input;
    if (i == kZoom) {
      // The zoom is a toggle: a click (or a notch of the wheel) switches it.
      if (pressed_input(in, input, mouse_looks)) tap(held);
      wheel_rest_ = std::max(0.0, wheel_rest_ - dt);
      if (in.wheel() != 0.0f && wheel_rest_ <= 0.0) {
        tap(held);
        wheel_rest_ = kWheelRestSeconds;
      }
      continue;
    }
    // A press and release inside one frame still holds the control for that frame.
    const bool went_down = pressed_input(in, input, mouse_looks);
    hold(held, kByKey, went_down || (held_input(in, input, mouse_looks) && (held.sources & kByKey) != 0));
    if (binding.pad != PadButton::Count) {
      const bool pad_down = in.pad_held(binding.pad) || (binding.pad2 != PadButton::Count && in.pad_held(binding.pad2));
      hold(held, kByPad, pad_down);
    }
  }

  // The triggers: fire while the right one is pulled; the left one aims while held.
  if (shown) {
    const float right = in.pad_axis(PadAxis::RightTrigger);
    fire_trigger_ = fire_trigger_ ? right > kTriggerOff : right > kTriggerOn;
    hold(buttons_[kFire], kByPad, fire_trigger_);
    const float left = in.pad_axis(PadAxis::LeftTrigger);
    const bool aim = aim_trigger_ ? left > kTriggerOff : left > kTriggerOn;
    if (aim != aim_trigger_ && buttons_[kZoom].button) tap(buttons_[kZoom]);
    aim_trigger_ = aim;
  } else {
    fire_trigger_ = false;
    aim_trigger_ = false;
  }
  update_pad(pad, shown);
  fire_after_update_ = gun::fire;
}

void DesktopControls::late_update() {
  engine::Input& in = engine().input();
  if (in.last_kind() != engine::InputKind::gamepad) return;
  // A shot clears the fire flag in the weapon's update; a hit taken raises the damage signal
  // in the delayed calls, both before this.
  const bool shot = fire_after_update_ && !gun::fire && !buttons_.empty() && (buttons_[kFire].sources & kByPad) != 0;
  if (shot) in.rumble(kShotRumble);
  if (game::signals::GamEPlaY::damgescrn) in.rumble(kHurtRumble);
}
