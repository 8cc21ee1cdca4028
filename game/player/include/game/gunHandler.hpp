#pragma once
// The play screen's button handlers: each on-screen button calls one operation, which raises
// or clears a control flag, makes the player jump, or sets the joystick's forward speed.
// The flags are process-wide; the weapon controllers act on them.

#include "engine/core/component.hpp"
#include "game/signals.hpp"

// The flags `fire`, `reload`, `grenade`, `lftknife`, `zoom` and `zoombtn` come from
// game::signals::gunHandler.
class gunHandler : public engine::Component, public game::signals::gunHandler {
 public:
  void shootIn();  // fire button down
  void shootUp();  // fire button up
  void reloadGun();
  void Grenade();
  void leftKniFe();
  void zoomIn();    // zoom = zoombtn, then zoombtn flips
  void jump();      // the scene's jumpScript jumps
  void Rundownn();  // run button down: the joystick's "Vertical" speed 5
  void Runupp();    // run button up: back to 3

 protected:
  void start() override;
};
