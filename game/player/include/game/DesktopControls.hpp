#pragma once
// The desktop's keyboard, mouse and game controller work the on-screen controls, and only
// while those are shown.
//
// Keys and mouse buttons reach it as the game's default inputs (the shell translates the
// player's bindings, game/KeyBindings.hpp): Space the jump button, Left Shift run, R reload,
// G grenade, F knife and, while the mouse turns the view, the left button fire and the right
// button zoom. A click in the play area (not on a button) or Tab captures the mouse to turn
// the view; Escape (the pause) and Tab free it. The wheel works the zoom button.
//
// A game controller: the left stick moves, the right stick turns the view (its own
// sensitivity, "PadLookSensitivity", and a curve that is fine near the centre and speeds up
// while the stick is held over), the right trigger fires, the left trigger aims while held,
// A jumps, X reloads, B knifes, the right shoulder throws a grenade, the left shoulder (or a
// stick click) runs; Start pauses (the input gives it as Escape). It rumbles a little on
// each shot and each hit taken.
//
// A key or pad button held when its control hides (the player is down, a result screen
// shows) lets go of it as a finger would. The on-screen controls are drawn only while touch
// is the last input used. On the desktop, the first level shows a short hint once.
// (W A S D move through the joystick; E, 1 to 5 and the walk and run keys are read by the
// weapons.)

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/input/input.hpp"

namespace engine {
class Button;
class Object;
}  // namespace engine
namespace touch {
class Joystick;
class LookPad;
}  // namespace touch

class DesktopControls : public engine::Component {
 public:
  // The store key of the first-play hint: 1 once it was shown.
  static constexpr const char* kHintShown = "DesktopHintShown";
  static constexpr const char* kHintText = "Click to aim, WASD to move, Esc to pause";
  // The hint while the player plays by touch: it says what the touch layout asks.
  static constexpr const char* kTouchHintText = "Drag the right side to look";
  // The hint goes as soon as a creature comes into view: this near, this close to straight ahead.
  static constexpr float kInViewDistance = 45.0f;  // [Units: wu]
  static constexpr float kInViewDegrees = 30.0f;
  static constexpr double kHintSeconds = 6.0;  // [Units: s, real time]

  // The play controls: the object whose children are the buttons, the joystick and the look pad.
  engine::Handle<engine::Object> controls;
  // Where the hint shows: an empty placed part of the play screen, which the hint fills.
  engine::Handle<engine::Object> hint_slot;
  float stick_dead_zone = 0.2f;    // of the left stick, as a share of full deflection
  float look_dead_zone = 0.15f;    // of the right stick
  float pad_turn_speed = 150.0f;   // the right stick held over, before it speeds up [Units: degrees/s]
  float pad_turn_boost = 1.8f;     // the speed-up reached while the stick stays held over
  double pad_boost_seconds = 0.6;  // how long it takes to reach it [Units: s]
  float pad_sensitivity = 1.0f;    // the stored "PadLookSensitivity" (set by LookSettings)

  // The hint's object while it shows (for tests and screenshots).
  engine::Object* hint() const;

 protected:
  void start() override;
  void update() override;
  void late_update() override;

 private:
  struct Held {
    engine::Handle<engine::Button> button;
    unsigned sources = 0;  // kByKey, kByPad
  };
  static constexpr unsigned kByKey = 1;
  static constexpr unsigned kByPad = 2;
  void resolve();
  void hold(Held& held, unsigned source, bool down);
  void tap(Held& held);
  void show_hint();
  void update_hint(double dt);
  bool creature_in_view() const;
  void update_mouse(touch::LookPad& pad, bool shown);
  void update_pad(touch::LookPad* pad, bool shown);

  bool resolved_ = false;
  std::vector<Held> buttons_;  // in the order of the bindings
  engine::Handle<touch::LookPad> look_;
  engine::Handle<touch::Joystick> stick_;
  engine::Handle<engine::Object> hint_;
  double hint_left_ = 0.0;
  bool lock_seen_ = false;  // the pointer lock as last mirrored on the look pad
  bool aim_trigger_ = false;
  bool fire_trigger_ = false;
  double boost_held_ = 0.0;  // how long the right stick has been held over [Units: s]
  double wheel_rest_ = 0.0;  // until the wheel works the zoom again [Units: s]
  bool fire_after_update_ = false;
  bool drawn_ = true;
};
