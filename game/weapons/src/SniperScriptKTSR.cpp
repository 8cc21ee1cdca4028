/*
 * Fires a magazine-fed sniper rifle and runs its two reloads, one for an empty magazine and one
 * with rounds left. shoot() spends a round, then handles sound, animation, flash, bullet and
 * casing within the same call. Reload and AutoReload share start_empty_reload for the empty case,
 * which also hides the cartridge in the magazine until ShowBulletInMag brings it back.
 */
#include "game/SniperScriptKTSR.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "game/signals.hpp"

void SniperScriptKTSR::awake() {
  WeaponCommon::awake();
  if (engine::MeshRenderer* part = WeaponAttachmentRenderers.silencerRenderer.get()) part->set_enabled(silencer);
}

void SniperScriptKTSR::start() {
  storedWeaponName = weaponName;
  show_weapon(SoundClips.shootSound);
}

void SniperScriptKTSR::shoot() {
  lastFired = game_clock();
  --currentAmmo;
  count_shot();
  // The silenced sound needs both the flag and a silencer renderer; with the flag alone the normal
  // shot is heard.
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
    if (enableSparks) emit(sparkParticles, engine().random().range_int(minSparkEmission, maxSparkEmission));
    if (enableMuzzleFlash && !silencer) {
      emit(muzzleParticles, 1);
      start_sequence(MuzzleFlashLight());
    }
  }
  // The frame time is part of the bullet's speed on this rifle.
  if (engine::Object* bullet = spawn_at(Templates.bulletTemplate, Spawnpoints.bulletSpawnPoint)) {
    if (auto* body = bullet->get<engine::RigidBody>()) {
      // The bolt-action rifle leaves out the frame time, so a bulletForce tuned for one rifle does
      // not carry over to the other.
      body->set_velocity(bullet->forward() * frame_seconds() * bulletForce);
    }
  }
  spawn_at(Templates.casingTemplate, Spawnpoints.casingSpawnPoint);
}

void SniperScriptKTSR::AnimationCheck() { check_animation({"Reload Out Of Ammo", "Reload Ammo Left"}); }

// Covers only animation, sound and cartridge; both callers clear outOfAmmo and refill currentAmmo
// themselves afterwards.
void SniperScriptKTSR::start_empty_reload() {
  play_state("Reload Out Of Ammo");
  play_main(SoundClips.reloadSoundOutOfAmmo);
  if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) {
    cartridge->set_enabled(false);
    start_sequence(ShowBulletInMag());
  }
}

void SniperScriptKTSR::Reload() {
  // This test has to come before outOfAmmo is cleared below, or the empty reload would never be
  // chosen.
  if (outOfAmmo) {
    start_empty_reload();
  } else {
    play_state("Reload Ammo Left");
    play_main(SoundClips.reloadSoundAmmoLeft);
    // The cartridge may still be hidden from an earlier empty reload, and with rounds left it has
    // to be visible.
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
  if (outOfAmmo) start_empty_reload();
  outOfAmmo = false;
  currentAmmo = ammo;
}

engine::Sequence SniperScriptKTSR::ShowBulletInMag() {
  co_await engine::wait_seconds(showBulletInMagDelay);
  // The handle is resolved again after the wait instead of keeping a pointer across the
  // suspension.
  if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) cartridge->set_enabled(true);
}
