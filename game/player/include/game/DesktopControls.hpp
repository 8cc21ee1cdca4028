#pragma once
// The desktop's keyboard and mouse work the on-screen controls, and only while those are
// shown: Space the jump button, Left Shift run, R reload, G grenade, F knife and, while the
// mouse turns the view, the left button fire and the right button zoom. A key held when its
// control hides (the player is down, a result screen shows) lets go of it as a finger would.
// Tab captures the mouse for looking while the controls are shown, and frees it on any
// screen. (W A S D move through the joystick; E, 1 to 5 and the walk and run keys are read by
// the weapons.)

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Button;
class Object;
}  // namespace engine
namespace touch {
class LookPad;
}

class DesktopControls : public engine::Component {
 public:
  // The play controls: the object whose children are the buttons and the look pad.
  engine::Handle<engine::Object> controls;

 protected:
  void update() override;

 private:
  struct Held {
    engine::Handle<engine::Button> button;
    bool down = false;
  };
  void resolve();
  void press(Held& held);
  void release(Held& held);

  bool resolved_ = false;
  std::vector<Held> buttons_;  // in the order of the bindings
  engine::Handle<touch::LookPad> look_;
  bool lock_seen_ = false;  // the pointer lock as last mirrored on the look pad
};
