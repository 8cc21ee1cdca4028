/*
 * Runs a sniper rifle as a fixed order of shared steps in update(), with its own firing, reloading
 * and cartridge display. shoot() takes a round and spawns the bullet and the casing; a later
 * update finds the magazine empty and calls Reload(). Reload() picks one of two animations by
 * outOfAmmo and refills currentAmmo at once, while sequences handle what has to wait: the grenade,
 * the automatic reload, the muzzle light and the cartridge's return.
 */
#include "game/SniperScriptKTSR.hpp"

#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "game/gunHandler.hpp"
#include "game/signals.hpp"

void SniperScriptKTSR::awake() {
  WeaponCommon::awake();
  if (engine::MeshRenderer* part = WeaponAttachmentRenderers.silencerRenderer.get()) part->set_enabled(silencer);
}

void SniperScriptKTSR::start() {
  storedWeaponName = weaponName;
  show_weapon(SoundClips.shootSound);
}

void SniperScriptKTSR::update() {
  // 1. Aim, with the scope fading in.
  aim_step(aimFOV, SoundClips.aimSound);
  if (scopeRenderMaterial) scopeRenderMaterial->color = isAiming ? defaultColor : fadeColor;
  // 2 to 7.
  flash_roll_step();
  time_scale_step();
  ammo_text_step();
  // Refreshes isReloading and isInspecting for the steps below; aim_step() above still worked with
  // the previous frame's values.
  AnimationCheck();
  knife_step();
  grenade_step();
  // 8. Magazine.
  magazine_state_step(storedWeaponName);
  if (outOfAmmo && autoReload && !isReloading) start_sequence(AutoReload());
  // 9. Fire: a blocked press stays pending; a press inside the interval is spent.
  if (gunHandler::fire && !fire_blocked()) {
    gunHandler::fire = false;
    // A fireRate of 4 gives a gap of 0.25 s; zero or less gives an infinite gap, so no press ever
    // fires.
    const float interval = fireRate > 0.0f ? 1.0f / fireRate : std::numeric_limits<float>::infinity();
    if (game_clock() - lastFired > interval) shoot();
  }
  // 10 and 11.
  inspect_step();
  holster_step(SoundClips.holsterSound, SoundClips.takeOutSound);
  // 12. Reload.
  if (gunHandler::reload || (outOfAmmo && !isReloading && !isInspecting)) {
    // Reached by a press, or without one when magazine_state_step() found the magazine empty. The
    // last round leaves after that step, so its reload starts on the next update at the earliest.
    Reload();
    gunHandler::reload = false;
  }
  // 13 and 14.
  walk_step();
  run_step();
}

void SniperScriptKTSR::shoot() {
  lastFired = game_clock();
  --currentAmmo;
  count_shot();
  // The silenced clip needs the part's renderer as well as the flag; with the flag alone the
  // normal shot is heard.
  const bool silenced_sound = silencer && WeaponAttachmentRenderers.silencerRenderer;
  if (engine::AudioSource* s = shootAudioSource.get()) {
    s->clip = silenced_sound ? SoundClips.silencerShootSound : SoundClips.shootSound;
    s->play();
  }
  play_state(isAiming ? "Aim Fire" : "Fire");
  // The muzzle effects test the silencer flag alone, not its renderer.
  if (!randomMuzzleflash) {
    if (isAiming) {
      if (!silencer) emit(muzzleParticles, 1);
    } else if (enableMuzzleFlash && !silencer) {
      emit(muzzleParticles, 1);
      start_sequence(MuzzleFlashLight());
    }
  } else if (randomMuzzleflashValue == 1) {
    // Sparks ignore the silencer, which holds back only the muzzle particles and the light.
    if (enableSparks) emit(sparkParticles, engine().random().range_int(minSparkEmission, maxSparkEmission));
    if (enableMuzzleFlash && !silencer) {
      emit(muzzleParticles, 1);
      start_sequence(MuzzleFlashLight());
    }
  }
  // The frame time is part of the bullet's speed on this rifle.
  if (engine::Object* bullet = spawn_at(Templates.bulletTemplate, Spawnpoints.bulletSpawnPoint)) {
    if (auto* body = bullet->get<engine::RigidBody>()) {
      body->set_velocity(bullet->forward() * frame_seconds() * bulletForce);
    }
  }
  spawn_at(Templates.casingTemplate, Spawnpoints.casingSpawnPoint);
}

void SniperScriptKTSR::AnimationCheck() { check_animation({"Reload Out Of Ammo", "Reload Ammo Left"}); }

// Shared by Reload() and AutoReload(). It covers only animation, sound and cartridge; the callers
// refill the count and clear outOfAmmo, and must test that flag before clearing it.
void SniperScriptKTSR::start_empty_reload() {
  play_state("Reload Out Of Ammo");
  play_main(SoundClips.reloadSoundOutOfAmmo);
  if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) {
    cartridge->set_enabled(false);
    start_sequence(ShowBulletInMag());
  }
}

void SniperScriptKTSR::Reload() {
  if (outOfAmmo) {
    start_empty_reload();
  } else {
    play_state("Reload Ammo Left");
    play_main(SoundClips.reloadSoundAmmoLeft);
    if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) cartridge->set_enabled(true);
  }
  outOfAmmo = false;
  currentAmmo = ammo;  // at once, at the start of the animation
}

engine::Sequence SniperScriptKTSR::GrenadeSpawnDelay() {
  co_await engine::wait_seconds(grenadeSpawnDelay);
  spawn_at(Templates.grenadeTemplate, Spawnpoints.grenadeSpawnPoint);
}

engine::Sequence SniperScriptKTSR::AutoReload() {
  co_await engine::wait_seconds(autoReloadDelay);
  // Tested again after the wait: if Reload() has cleared the flag meanwhile, the animation and
  // sound do not start a second time.
  if (outOfAmmo) start_empty_reload();
  outOfAmmo = false;
  currentAmmo = ammo;
}

engine::Sequence SniperScriptKTSR::ShowBulletInMag() {
  co_await engine::wait_seconds(showBulletInMagDelay);
  if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) cartridge->set_enabled(true);
}
