#include "game/RocketLauncherScriptKTSR.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "game/signals.hpp"

// The weapons read the player's control flags, not the player.
using gunHandler = game::signals::gunHandler;

void RocketLauncherScriptKTSR::awake() { WeaponCommon::awake(); }

void RocketLauncherScriptKTSR::start() { show_weapon(SoundClips.shootSound); }

void RocketLauncherScriptKTSR::update() {
  // 1. Aim: a plain zoom, no scope.
  aim_step(aimFov, SoundClips.aimSound);
  // 2 to 7.
  flash_roll_step();
  time_scale_step();
  ammo_text_step();
  AnimationCheck();
  knife_step();
  grenade_step();
  // 8. Found empty: once per emptying, the reload and the hidden rocket start; the weapon
  // text keeps the launcher's name.
  if (currentAmmo <= 0 && !outOfAmmo) {
    outOfAmmo = true;
    start_sequence(AutoReload());
    start_sequence(ShowProjectileDelay());
  }
  // 9. Fire, with no interval: the load and the reload are the only limits.
  if (gunHandler::fire && !fire_blocked()) {
    gunHandler::fire = false;
    shoot();
  }
  // 10 and 11; there is no reload control (step 12): its flag is left for whoever reads it.
  inspect_step();
  holster_step(SoundClips.holsterSound, SoundClips.takeOutSound);
  // 13 and 14.
  walk_step();
  run_step();
}

void RocketLauncherScriptKTSR::shoot() {
  play_state("Fire");
  emit(muzzleParticles, 1);
  spawn_at(Templates.projectileTemplate, Spawnpoints.bulletSpawnPoint);  // it flies by itself
  --currentAmmo;
  count_shot();
  if (engine::AudioSource* s = shootAudioSource.get()) {
    s->clip = SoundClips.shootSound;
    s->play();
  }
  start_sequence(MuzzleFlashLight());
  if (isAiming) {
    play_state("Aim Fire");
    if (!randomMuzzleflash) {
      emit(muzzleParticles, 1);
    } else if (randomMuzzleflashValue == 1) {
      if (enableSparks) emit(sparkParticles, engine().random().range_int(1, 6));
      if (enableMuzzleFlash) {
        emit(muzzleParticles, 1);
        start_sequence(MuzzleFlashLight());
      }
    }
  } else {
    play_state("Fire");
    emit(muzzleParticles, 1);
    if (enableSparks) emit(sparkParticles, engine().random().range_int(1, 6));
  }
}

void RocketLauncherScriptKTSR::AnimationCheck() { check_animation({"Reload"}); }

engine::Sequence RocketLauncherScriptKTSR::GrenadeSpawnDelay() {
  co_await engine::wait_seconds(grenadeSpawnDelay);
  spawn_at(Templates.grenadeTemplate, Spawnpoints.grenadeSpawnPoint);
}

engine::Sequence RocketLauncherScriptKTSR::AutoReload() {
  co_await engine::wait_seconds(autoReloadDelay);
  if (outOfAmmo) {
    play_state("Reload");
    play_main(SoundClips.reloadSound);
  }
  outOfAmmo = false;
  currentAmmo = ammo;
}

engine::Sequence RocketLauncherScriptKTSR::ShowProjectileDelay() {
  if (engine::MeshRenderer* rocket = projectileRenderer.get()) rocket->set_enabled(false);
  co_await engine::wait_seconds(showProjectileDelay);
  if (engine::MeshRenderer* rocket = projectileRenderer.get()) rocket->set_enabled(true);
}
