/*
 * Collects input events between frames and turns them into a state that stays fixed while a frame
 * reads it. Buttons, movement, wheel and touches are first stored as pending, and begin_frame()
 * moves them into what the readers return. Pointer position, pad axes, pad count and last_kind_
 * skip that step and change at once. Pad buttons also feed the key states, with pad_keys_
 * remembering which key to let go.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Must follow the order of Key: key_name indexes it by the enum value and key_from_name casts the
// position back. A name left out still compiles, shifts those after it and leaves an empty entry
// at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "A",      "B",      "C",    "D",         "E",    "F",    "G",     "H",         "I",          "J",
    "K",      "L",      "M",    "N",         "O",    "P",    "Q",     "R",         "S",          "T",
    "U",      "V",      "W",    "X",         "Y",    "Z",    "Num0",  "Num1",      "Num2",       "Num3",
    "Num4",   "Num5",   "Num6", "Num7",      "Num8", "Num9", "Space", "LeftShift", "RightShift", "LeftControl",
    "Escape", "Return", "Tab",  "Backspace", "Up",   "Down", "Left",  "Right",     "F1",         "F2",
    "F3",     "F4",     "F5",   "F6",        "F7",   "F8",   "F9",    "F10",       "F11",        "F12"};

// The keys the pad's buttons give for the menus; Key::Count: none.
Key menu_key(PadButton b) {
  switch (b) {
    case PadButton::DpadUp: return Key::Up;
    case PadButton::DpadDown: return Key::Down;
    case PadButton::DpadLeft: return Key::Left;
    case PadButton::DpadRight: return Key::Right;
    case PadButton::A: return Key::Return;
    case PadButton::B: return Key::Escape;
    default: return Key::Count;
  }
}

// A stick or trigger further than this counts as the pad being used.
constexpr float kPadInUse = 0.5f;

}  // namespace

glm::vec2 apply_dead_zone(glm::vec2 stick, float dead_zone) {
  const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  // The second test matters for a negative dead_zone, where a centred stick would otherwise reach
  // the division by length.
  if (length <= dead_zone || length <= 0.0f) return glm::vec2(0.0f);
  // With a dead zone of 0.2, a stick at (0.6, 0) gives 0.4 / 0.8 = 0.5. The outer min caps corners
  // such as (1, 1), whose length is about 1.41; the inner max keeps a dead zone of 1 from dividing
  // by zero.
  const float scaled = std::min((length - dead_zone) / std::max(1.0f - dead_zone, 1e-6f), 1.0f);
  return stick / length * scaled;
}

std::string_view key_name(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}

Key key_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return Key::Count;
}

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return frame_pointer_delta_.x * kPointerAxisPerPixel;
  // Window y grows downwards; the axis is positive upwards.
  if (name == "Mouse Y") return -frame_pointer_delta_.y * kPointerAxisPerPixel;
  if (name == "Horizontal") {
    // Each side is a bool, so D and Right together still give 1, and opposite keys held together
    // cancel to 0.
    return static_cast<float>((held(Key::D) || held(Key::Right)) - (held(Key::A) || held(Key::Left)));
  }
  if (name == "Vertical") {
    return static_cast<float>((held(Key::W) || held(Key::Up)) - (held(Key::S) || held(Key::Down)));
  }
  return 0.0f;
}

void Input::event(ButtonState& s, bool down) {
  // Without this, a key that repeats while held would read as pressed again.
  if (down == s.target) return;  // a repeat of the state it is in
  s.target = down;
  (down ? s.down_event : s.up_event) = true;
}

// A tap that goes down and up between two frames has both event flags set and target false, so
// that frame reads pressed and released but not held.
void Input::latch(ButtonState& s) {
  s.pressed = s.down_event;
  s.released = s.up_event;
  s.held = s.target;
  s.down_event = false;
  s.up_event = false;
}

void Input::key_down(Key key) {
  // Key::Count, which key_from_name returns for an unknown name, would index one past the end of
  // keys_.
  if (key == Key::Count) return;
  event(keys_[index(key)], true);
  last_kind_ = InputKind::keyboard_mouse;
}

void Input::key_up(Key key) {
  if (key != Key::Count) event(keys_[index(key)], false);
}

void Input::pointer_move(glm::vec2 position) {
  if (position != pointer_position_) last_kind_ = InputKind::keyboard_mouse;
  // Needs the old position, so it comes before the assignment. Several moves add up: 10 to 14 to
  // 20 gives 4 + 6 = 10.
  pending_pointer_delta_ += position - pointer_position_;
  pointer_position_ = position;
}

void Input::pointer_delta(glm::vec2 delta) {
  if (delta != glm::vec2(0.0f)) last_kind_ = InputKind::keyboard_mouse;
  pending_pointer_delta_ += delta;
}

void Input::pointer_button(PointerButton button, bool down) {
  if (button == PointerButton::Count) return;
  event(buttons_[index(button)], down);
  if (down) last_kind_ = InputKind::keyboard_mouse;
}

void Input::wheel_turned(float notches) {
  pending_wheel_ += notches;
  last_kind_ = InputKind::keyboard_mouse;
}

void Input::pressed_by_position(Key key) {
  pending_position_key_ = key;
  // Clearing the other kind leaves at most one of the two set, the latest press.
  pending_position_button_ = PointerButton::Count;
}

void Input::pressed_by_position(PointerButton button) {
  pending_position_button_ = button;
  pending_position_key_ = Key::Count;
}

void Input::set_pads_connected(int count) { pads_connected_ = std::max(count, 0); }

void Input::pad_button(PadButton button, bool down) {
  if (button == PadButton::Count) return;
  const std::size_t i = index(button);
  event(pad_buttons_[i], down);
  if (down) {
    last_kind_ = InputKind::gamepad;
    if (pad_keys_[i] != Key::Count) return;  // a repeat: the key it gave is still down
    // Start is tested first and so gives Escape even under a claim. Events that arrive before the
    // next begin_frame() still see the claim made in the last frame.
    const Key k = button == PadButton::Start ? Key::Escape : pad_claimed_ ? Key::Count : menu_key(button);
    pad_keys_[i] = k;
    if (k != Key::Count) event(keys_[index(k)], true);
  } else if (pad_keys_[i] != Key::Count) {
    event(keys_[index(pad_keys_[i])], false);  // the key it gave, whatever the claim is now
    pad_keys_[i] = Key::Count;
  }
}

void Input::pad_axis_moved(PadAxis axis, float value) {
  if (axis == PadAxis::Count) return;
  const float v = std::clamp(value, -1.0f, 1.0f);
  pad_axes_[index(axis)] = v;
  // Smaller values are stored too, but a stick resting slightly off centre does not switch
  // last_kind_.
  if (std::abs(v) > kPadInUse) last_kind_ = InputKind::gamepad;
}

void Input::rumble(Rumble request) {
  // Each field takes its own maximum: 0.3 for 200 ms and 0.8 for 50 ms combine to 0.8 for 200 ms.
  rumble_.low = std::max(rumble_.low, request.low);
  rumble_.high = std::max(rumble_.high, request.high);
  rumble_.milliseconds = std::max(rumble_.milliseconds, request.milliseconds);
}

Input::Rumble Input::take_rumble() {
  const Rumble r = rumble_;
  rumble_ = Rumble{};
  return r;
}

void Input::touch_down(int id, glm::vec2 position) {
  last_kind_ = InputKind::touch;
  for (PendingTouch& f : fingers_) {
    // A lifted finger does not match, so an id used again before the next frame gets a second
    // entry: one reads Ended, the other Began.
    if (f.touch.id == id && !f.lifted) return;  // already down
  }
  fingers_.push_back(PendingTouch{Touch{id, position, glm::vec2(0.0f), TouchPhase::Began}, false});
}

void Input::touch_move(int id, glm::vec2 position) {
  for (PendingTouch& f : fingers_) {
    if (f.touch.id == id && !f.lifted) {
      f.touch.delta += position - f.touch.position;
      f.touch.position = position;
      // Began is kept until a frame has shown it, even if the finger already moved; the movement
      // is in delta.
      if (f.touch.phase != TouchPhase::Began) f.touch.phase = TouchPhase::Moved;
    }
  }
}

void Input::touch_up(int id, glm::vec2 position) {
  for (PendingTouch& f : fingers_) {
    if (f.touch.id == id && !f.lifted) {
      f.touch.delta += position - f.touch.position;
      f.touch.position = position;
      f.lifted = true;
    }
  }
}

void Input::release_all() {
  // Goes through event() rather than clearing the states, so the next frame still reports released
  // for whatever was down.
  for (ButtonState& s : keys_) event(s, false);
  for (ButtonState& s : buttons_) event(s, false);
  for (PendingTouch& f : fingers_) f.lifted = true;
  for (std::size_t i = 0; i < pad_buttons_.size(); ++i) {
    event(pad_buttons_[i], false);
    // The loop over keys_ has already let go of the key this button gave; a late button up must
    // not release it again.
    pad_keys_[i] = Key::Count;
  }
  pad_axes_.fill(0.0f);
}

void Input::begin_frame() {
  for (ButtonState& s : keys_) latch(s);
  for (ButtonState& s : buttons_) latch(s);
  for (ButtonState& s : pad_buttons_) latch(s);
  frame_pointer_delta_ = pending_pointer_delta_;
  pending_pointer_delta_ = glm::vec2(0.0f);
  frame_wheel_ = pending_wheel_;
  pending_wheel_ = 0.0f;
  frame_position_key_ = pending_position_key_;
  frame_position_button_ = pending_position_button_;
  pending_position_key_ = Key::Count;
  pending_position_button_ = PointerButton::Count;
  pad_claimed_ = false;

  touches_.clear();
  for (PendingTouch& f : fingers_) {
    Touch t = f.touch;
    // Set on the copy and overrides Began, so a finger that came and went between two frames
    // appears once, as Ended.
    if (f.lifted) t.phase = TouchPhase::Ended;
    touches_.push_back(t);
    // What the finger looks like next frame unless new events arrive.
    f.touch.delta = glm::vec2(0.0f);
    f.touch.phase = TouchPhase::Stationary;
  }
  // Runs after the copying, so a lifted finger is seen in exactly one frame.
  std::erase_if(fingers_, [](const PendingTouch& f) { return f.lifted; });
}

}  // namespace engine
