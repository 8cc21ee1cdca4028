#pragma once
// The desktop's keyboard and mouse raise the same control operations as the on-screen
// buttons: Space jump, Left Shift run, R reload, G grenade, F knife and, while the mouse is
// captured for looking, the left button fires and the right button zooms. (W A S D move
// through the joystick; E, 1 to 5 and the walk and run keys are read by the weapons.)

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class gunHandler;
namespace touch {
class LookPad;
}

class DesktopControls : public engine::Component {
 protected:
  void update() override;

 private:
  engine::Handle<gunHandler> handlers_;  // looked up again while empty
  engine::Handle<touch::LookPad> look_;
};
