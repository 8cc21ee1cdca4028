#pragma once
// The play screen's button handlers: each on-screen button calls one operation, which raises
// or clears a control flag, makes the player jump, or sets the joystick's forward speed.
// The flags are process-wide; the weapon controllers act on them.

#include "engine/core/component.hpp"

class gunHandler : public engine::Component {
 public:
  static bool fire;      // held and not yet acted on; one press fires at most one shot
  static bool reload;    // a reload was asked for
  static bool grenade;   // a throw was asked for; pending until the weapon can act
  static bool lftknife;  // a knife attack was asked for; pending until the weapon can act
  static bool zoom;      // aiming through the scope; never cleared, kept across levels
  static bool zoombtn;   // the value the next zoom press gives to `zoom`

  void shootIn();   // fire button down
  void shootUp();   // fire button up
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
