/*
 * Turns control events into flags and direct calls; of the flags, only fire and zoom are ever
 * lowered here, and the others stay raised until other code clears them.
 */
#include "game/gunHandler.hpp"

#include "engine/core/scene.hpp"
#include "game/jumpScript.hpp"
#include "packages/touch_controls.hpp"

void gunHandler::start() { zoombtn = true; }

void gunHandler::shootIn() { fire = true; }
void gunHandler::shootUp() { fire = false; }
void gunHandler::reloadGun() { reload = true; }
void gunHandler::Grenade() { grenade = true; }
void gunHandler::leftKniFe() { lftknife = true; }

void gunHandler::zoomIn() {
  // zoombtn holds the next zoom state: start() makes it true, so the first call zooms in and the
  // second zooms out.
  zoom = zoombtn;
  zoombtn = !zoombtn;
}

void gunHandler::jump() {
  if (jumpScript* body = scene().find_first<jumpScript>()) body->Jump();
}

void gunHandler::Rundownn() {
  if (auto* stick = scene().find_first<touch::Joystick>()) stick->set_axis_speed("Vertical", 5.0f);
}

void gunHandler::Runupp() {
  if (auto* stick = scene().find_first<touch::Joystick>()) stick->set_axis_speed("Vertical", 3.0f);
}
