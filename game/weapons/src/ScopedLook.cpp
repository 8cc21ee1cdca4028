/*
 * Each frame tells the touch look pad whether the weapon on the same object is aiming.
 */
#include "game/ScopedLook.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/WeaponCommon.hpp"
#include "packages/touch_controls.hpp"

void ScopedLook::update() {
  const WeaponCommon* weapon = object().get<WeaponCommon>();
  if (weapon == nullptr) return;
  if (touch::LookPad* pad = pad_.get(scene())) pad->scoped = weapon->aiming();
}
