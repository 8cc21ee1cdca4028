#pragma once
// Input: keys held and pressed this frame, the pointer and its axes, touches.
//
// Events arrive between frames (from the desktop shell, the on-screen controls, or a script)
// and are latched by begin_frame(), which the InputLatch engine system calls at the start of
// each engine frame: "pressed" and "released" then mean "in this frame", "held" means "down
// at the end of the events". Main thread only.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine_system.hpp"

namespace engine {

// Keys by position on a US layout (the desktop binds them by scancode).
enum class Key : std::uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  LeftShift,
  RightShift,
  LeftControl,
  Escape,
  Return,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// The key's name as scripts and recordings spell it ("W", "LeftShift", "Num1", "F12").
std::string_view key_name(Key key);
// The key with this name, or Key::Count when there is none.
Key key_from_name(std::string_view name);

enum class PointerButton : std::uint8_t { Left, Right, Middle, Count };

// A game controller's buttons and axes, in the order of SDL's game controller interface.
enum class PadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What the player used last: the on-screen touch controls show only for touch (and before
// anything was used).
enum class InputKind : std::uint8_t { none, touch, keyboard_mouse, gamepad };

// A stick's deflection with a radial dead zone: nothing inside `dead_zone`, then rescaled so
// that the edge of the dead zone reads 0 and full deflection 1 (no jump at the edge).
glm::vec2 apply_dead_zone(glm::vec2 stick, float dead_zone);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;                // stable while the finger is down
  glm::vec2 position{0.0f};  // [Units: window pixels, origin top left]
  glm::vec2 delta{0.0f};     // movement in this frame [Units: px]
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Horizontal and vertical pointer movement per pixel, as the axes "Mouse X" and "Mouse Y".
  static constexpr float kPointerAxisPerPixel = 0.1f;

  Input() { pad_keys_.fill(Key::Count); }

  // --- reading (game code) ---
  bool held(Key key) const { return keys_[index(key)].held; }
  bool pressed(Key key) const { return keys_[index(key)].pressed; }
  bool released(Key key) const { return keys_[index(key)].released; }
  // "Mouse X" / "Mouse Y": pointer movement in this frame (right and up are positive);
  // "Horizontal" / "Vertical": -1, 0 or 1 from A/D (Left/Right) and S/W (Down/Up).
  // Any other name reads 0.
  float axis(std::string_view name) const;
  glm::vec2 pointer_position() const { return pointer_position_; }
  bool pointer_held(PointerButton b) const { return buttons_[index(b)].held; }
  bool pointer_pressed(PointerButton b) const { return buttons_[index(b)].pressed; }
  bool pointer_released(PointerButton b) const { return buttons_[index(b)].released; }
  // Fingers on the screen in this frame, Ended ones included for the frame they lifted in.
  const std::vector<Touch>& touches() const { return touches_; }
  // The mouse wheel's turn in this frame, in notches (away from the player is positive).
  float wheel() const { return frame_wheel_; }
  // What the player used last (any event, not only this frame's).
  InputKind last_kind() const { return last_kind_; }
  // The key or mouse button pressed in this frame by its place, before the desktop's key
  // bindings turned it into what the game reads (a settings screen's "press a key"); the
  // last one when several were; Key::Count / PointerButton::Count: none.
  Key key_pressed_by_position() const { return frame_position_key_; }
  PointerButton button_pressed_by_position() const { return frame_position_button_; }

  // --- the game controllers (all connected pads read as one) ---
  bool pad_connected() const { return pads_connected_ > 0; }
  bool pad_held(PadButton b) const { return pad_buttons_[index(b)].held; }
  bool pad_pressed(PadButton b) const { return pad_buttons_[index(b)].pressed; }
  bool pad_released(PadButton b) const { return pad_buttons_[index(b)].released; }
  // Sticks -1..1 (x right, y down, as the controller reports them), triggers 0..1; no dead zone.
  float pad_axis(PadAxis a) const { return pad_axes_[index(a)]; }

  // --- feeding (shell, on-screen controls, scripts) ---
  void key_down(Key key);
  void key_up(Key key);
  // Moves the pointer to `position`; the movement adds to this frame's axes.
  void pointer_move(glm::vec2 position);
  // Adds relative movement (relative mouse mode) without moving the position. [Units: px]
  void pointer_delta(glm::vec2 delta);
  void pointer_button(PointerButton button, bool down);
  void touch_down(int id, glm::vec2 position);
  void touch_move(int id, glm::vec2 position);
  void touch_up(int id, glm::vec2 position);
  void wheel_turned(float notches);
  // What the player pressed, by its place (the shell, before the bindings; see above).
  void pressed_by_position(Key key);
  void pressed_by_position(PointerButton button);
  void set_pads_connected(int count);
  // A pad button. Start also gives Escape (the pause); the d-pad, A and B also give the arrow
  // keys, Return and Escape for the menus' keyboard focus, unless the play claimed the pad in
  // the last frame (claim_pad).
  void pad_button(PadButton button, bool down);
  void pad_axis_moved(PadAxis axis, float value);
  // Lets go of every key, button and finger (focus lost, a scene switch of the shell).
  void release_all();

  // Latches the events since the last call into this frame's state.
  void begin_frame();

  // --- the pad between play and menus ---
  // The play controls read the pad's buttons themselves in this frame: until the next frame
  // the d-pad, A and B give no keys. Cleared by begin_frame().
  void claim_pad() { pad_claimed_ = true; }
  bool pad_claimed() const { return pad_claimed_; }

  // --- rumble (a pad that can) ---
  struct Rumble {
    float low = 0.0f;   // the low-frequency motor, 0..1
    float high = 0.0f;  // the high-frequency motor, 0..1
    int milliseconds = 0;
  };
  // Asks for a rumble; a stronger or longer request of the same frame wins.
  void rumble(Rumble request);
  // The rumble asked for since the last call (milliseconds 0: none); the shell plays it.
  Rumble take_rumble();

  // --- the pointer lock (the desktop's captured mouse, a browser's pointer lock) ---
  // The game asks for the pointer to turn the view; the shell hides the cursor and feeds
  // relative movement while it is locked, and lets go of it when the window loses focus.
  void set_pointer_locked(bool locked) { pointer_locked_ = locked; }
  bool pointer_locked() const { return pointer_locked_; }

 private:
  struct ButtonState {
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool down_event = false;
    bool up_event = false;
    bool target = false;  // down at the end of the events so far
  };
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  static std::size_t index(PointerButton b) { return static_cast<std::size_t>(b); }
  static std::size_t index(PadButton b) { return static_cast<std::size_t>(b); }
  static std::size_t index(PadAxis a) { return static_cast<std::size_t>(a); }
  static void latch(ButtonState& s);
  static void event(ButtonState& s, bool down);

  std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<ButtonState, static_cast<std::size_t>(PointerButton::Count)> buttons_{};
  glm::vec2 pointer_position_{0.0f};
  glm::vec2 pending_pointer_delta_{0.0f};
  glm::vec2 frame_pointer_delta_{0.0f};
  struct PendingTouch {
    Touch touch;
    bool lifted = false;
  };
  std::vector<PendingTouch> fingers_;  // fingers as the events left them
  std::vector<Touch> touches_;         // this frame's view
  bool pointer_locked_ = false;
  Key pending_position_key_ = Key::Count;
  Key frame_position_key_ = Key::Count;
  PointerButton pending_position_button_ = PointerButton::Count;
  PointerButton frame_position_button_ = PointerButton::Count;
  float pending_wheel_ = 0.0f;
  float frame_wheel_ = 0.0f;
  InputKind last_kind_ = InputKind::none;
  int pads_connected_ = 0;
  std::array<ButtonState, static_cast<std::size_t>(PadButton::Count)> pad_buttons_{};
  std::array<Key, static_cast<std::size_t>(PadButton::Count)> pad_keys_{};  // the key each held button gave
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> pad_axes_{};
  bool pad_claimed_ = false;
  Rumble rumble_{};
};

// Latches the lent input at the start of every engine frame (phase 2 of Engine::run_frame).
// Whoever lends the input to the engine adds this system once.
class InputLatch final : public EngineSystem {
 public:
  explicit InputLatch(Input& input) : input_(&input) {}
  void frame_begin(Engine&) override { input_->begin_frame(); }

 private:
  Input* input_;
};

}  // namespace engine
