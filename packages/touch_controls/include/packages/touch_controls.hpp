#pragma once
// On-screen touch controls: a floating movement joystick, a look pad, and the two
// components that turn them into movement and view of a first-person player.
//
// Both controls live on UI objects (their RectTransform is their zone). A finger that lands
// in the zone is theirs until it lifts, unless it landed on a button. On the desktop the
// keyboard (W A S D) deflects the joystick and the mouse drives the look pad. A hidden control
// does nothing: a hidden joystick reads as centred, and lets go of its finger.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/partner.hpp"

namespace engine {
class Object;
class RigidBody;
}  // namespace engine

namespace touch {

class Joystick : public engine::Component {
 public:
  float radius = 110.0f;                // full deflection this far from the centre [Units: canvas]
  bool keyboard = true;                 // W A S D (and the arrow keys) deflect it too
  engine::Handle<engine::Object> base;  // optional visuals, moved to where the thumb lands
  engine::Handle<engine::Object> knob;

  // The speed of an axis ("Horizontal" sideways, "Vertical" forward and back). [Default: 3]
  void set_axis_speed(std::string_view axis, float speed);
  float axis_speed(std::string_view axis) const;
  // Deflection in -1..1 on each axis (x right, y forward), inside the unit circle; centred
  // while the joystick is hidden or disabled, and until its first update once shown again.
  glm::vec2 deflection() const;
  // Deflection times the axis speed; unknown axes read 0.
  float axis(std::string_view name) const;
  // Holds the stick at `deflection` (a game controller's stick, -1..1, y forward) for this
  // frame and the next; a finger on the stick goes first, the keys add to it.
  void steer(glm::vec2 deflection);
  // Where the thumb landed and where it is now, while held. [Units: canvas]
  bool held() const { return finger_ != kNoFinger; }
  glm::vec2 centre() const { return centre_; }

 protected:
  void update() override;

 private:
  static constexpr int kNoFinger = -1000;
  std::map<std::string, float, std::less<>> speeds_{{"Horizontal", 3.0f}, {"Vertical", 3.0f}};
  glm::vec2 deflection_{0.0f};
  glm::vec2 centre_{0.0f};
  glm::vec2 rest_base_{0.0f};
  bool rest_taken_ = false;
  int finger_ = kNoFinger;
  std::int64_t updated_frame_ = -2;  // the frame of the last update
  glm::vec2 steer_{0.0f};
  std::int64_t steered_frame_ = -2;
};

class LookPad : public engine::Component {
 public:
  float touch_sensitivity = 0.18f;  // [Units: degrees per canvas unit of drag]
  float mouse_sensitivity = 1.2f;   // [Units: degrees per unit of the "Mouse X/Y" axes]
  float scoped_factor = 0.45f;      // sensitivity multiplier while aiming through a scope
  bool invert_y = false;
  bool mouse = false;   // the desktop turns this on while the mouse is captured
  bool scoped = false;  // set by the weapon while it aims

  // This frame's turn: x to the right, y upwards. [Units: degrees]
  glm::vec2 delta() const { return delta_; }
  // Adds a turn (a game controller's stick) to the pad's next update, scoped and inverted as
  // the mouse is. [Units: degrees]
  void turn(glm::vec2 degrees) { pending_turn_ += degrees; }

 protected:
  void update() override;

 private:
  static constexpr int kNoFinger = -1000;
  glm::vec2 delta_{0.0f};
  glm::vec2 pending_turn_{0.0f};
  glm::vec2 last_{0.0f};
  int finger_ = kNoFinger;
  std::int64_t updated_frame_ = -2;  // the frame of the last update
};

// Moves a rigid body with the scene's joystick, relative to the body's facing, each physics
// step; the body keeps its vertical speed (gravity, jumps).
class JoystickMover : public engine::Component {
 protected:
  void fixed_update() override;

 private:
  engine::Handle<Joystick> stick_;  // the scene's joystick, looked up again when it goes
};

// Turns `yaw` (the player body) and `pitch` (its camera) with the scene's look pad.
class FirstPersonLook : public engine::Component {
 public:
  engine::Handle<engine::Object> yaw;
  engine::Handle<engine::Object> pitch;
  float min_pitch = -80.0f;  // [Units: degrees]
  float max_pitch = 80.0f;
  float pitch_degrees() const { return pitch_; }
  float yaw_degrees() const { return yaw_; }

 protected:
  void start() override;
  void update() override;

 private:
  float pitch_ = 0.0f;
  float yaw_ = 0.0f;
  engine::Partner<LookPad> pad_;
};

// Shows or hides the drawing of the controls under `root` (their images and texts) without
// deactivating anything: hidden buttons still work for keys and the pad, and come back as
// they were. The desktop hides them while a pad or the mouse is in use.
void set_controls_drawn(engine::Object& root, bool drawn);

}  // namespace touch
