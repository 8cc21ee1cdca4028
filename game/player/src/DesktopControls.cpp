#include "game/DesktopControls.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "game/gunHandler.hpp"
#include "packages/touch_controls.hpp"

void DesktopControls::update() {
  if (!handlers_) {
    if (gunHandler* found = scene().find_first<gunHandler>()) handlers_ = engine::Handle<gunHandler>(*found);
  }
  if (!look_) {
    if (touch::LookPad* found = scene().find_first<touch::LookPad>()) look_ = engine::Handle<touch::LookPad>(*found);
  }
  gunHandler* handlers = handlers_.get();
  if (handlers == nullptr) return;
  const engine::Input& in = engine().input();
  using engine::Key;
  if (in.pressed(Key::Space)) handlers->jump();
  if (in.pressed(Key::LeftShift)) handlers->Rundownn();
  if (in.released(Key::LeftShift)) handlers->Runupp();
  if (in.pressed(Key::R)) handlers->reloadGun();
  if (in.pressed(Key::G)) handlers->Grenade();
  if (in.pressed(Key::F)) handlers->leftKniFe();
  const touch::LookPad* pad = look_.get();
  if (pad != nullptr && pad->mouse) {  // the mouse is captured: its buttons are the weapon's
    if (in.pointer_pressed(engine::PointerButton::Left)) handlers->shootIn();
    if (in.pointer_released(engine::PointerButton::Left)) handlers->shootUp();
    if (in.pointer_pressed(engine::PointerButton::Right)) handlers->zoomIn();
  }
}
