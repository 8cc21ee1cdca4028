#include "game/ScopedLook.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/WeaponCommon.hpp"
#include "packages/touch_controls.hpp"

void ScopedLook::update() {
  const WeaponCommon* weapon = object().get<WeaponCommon>();
  if (weapon == nullptr) return;
  for (touch::LookPad* pad : scene().find_all<touch::LookPad>()) pad->scoped = weapon->aiming();
}
