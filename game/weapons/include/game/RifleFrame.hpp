#pragma once
// The frame of the two rifles, the sniper's and the bolt-action's, written once: both take the
// same steps in the same order. Each rifle brings its own parts of them: the animation check,
// the magazine's name, the shot, the reloads, the scope, and whether anything holds back the
// walk. The steps all three controllers share are WeaponCommon's.
//
// A rifle derives from RifleFrame<itself> and lets it reach its private shot and records:
//
//   class SniperScriptKTSR : public RifleFrame<SniperScriptKTSR> { friend class RifleFrame<SniperScriptKTSR>; ... };

#include <limits>

#include "engine/render/material.hpp"
#include "game/WeaponCommon.hpp"
#include "game/signals.hpp"

template <class Rifle>
class RifleFrame : public WeaponCommon {
 protected:
  void update() override {
    using controls = game::signals::gunHandler;
    Rifle& r = static_cast<Rifle&>(*this);
    // 1. Aim, with the scope fading in.
    aim_step(r.aimFOV, r.SoundClips.aimSound);
    if (r.scopeRenderMaterial) r.scopeRenderMaterial->color = isAiming ? r.defaultColor : r.fadeColor;
    // 2 to 7.
    flash_roll_step();
    time_scale_step();
    ammo_text_step();
    r.AnimationCheck();
    knife_step();
    grenade_step();
    // 8. Magazine.
    magazine_state_step(r.storedWeaponName);
    if (outOfAmmo && r.autoReload && !isReloading) start_sequence(r.AutoReload());
    // 9. Fire: a blocked press stays pending; a press inside the interval is spent.
    if (controls::fire && !fire_blocked()) {
      controls::fire = false;
      const float interval = r.fireRate > 0.0f ? 1.0f / r.fireRate : std::numeric_limits<float>::infinity();
      if (game_clock() - r.lastFired > interval) r.shoot();
    }
    // 10 and 11.
    inspect_step();
    holster_step(r.SoundClips.holsterSound, r.SoundClips.takeOutSound);
    // 12. Reload.
    if (controls::reload || (outOfAmmo && !isReloading && !isInspecting)) {
      r.Reload();
      controls::reload = false;
    }
    // 13 and 14.
    walk_step(r.walk_blocked());
    run_step();
  }
};
