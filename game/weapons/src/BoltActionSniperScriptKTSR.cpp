/*
 * Fires a bolt-action rifle one bullet per call to shoot(), which spends the round, picks sound,
 * animation and flash, launches the bullet and leaves the casing to a timed sequence. Neither ammo
 * nor reload state is tested in shoot(), so its caller must do that. AnimationCheck turns the
 * animator's current state into the flags the shared weapon steps read. Reload refills as its
 * animation begins, while AutoReload waits first.
 */
#include "game/BoltActionSniperScriptKTSR.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"

void BoltActionSniperScriptKTSR::awake() {
  WeaponCommon::awake();
  // Hidden in every case but a silencer with its part.
  if (engine::MeshRenderer* part = WeaponAttachmentRenderers.silencerRenderer.get()) part->set_enabled(silencer);
}

void BoltActionSniperScriptKTSR::start() {
  storedWeaponName = weaponName;
  show_weapon(SoundClips.shootSound);
}

void BoltActionSniperScriptKTSR::shoot() {
  lastFired = game_clock();
  --currentAmmo;
  count_shot();
  if (engine::AudioSource* s = shootAudioSource.get()) {
    s->clip = silencer ? SoundClips.silencerShootSound : SoundClips.shootSound;
    s->play();
  }
  play_state(isAiming ? "Aim Fire" : "Fire");
  // The silencer changes the sound only: the flash shows all the same.
  if (!randomMuzzleflash) {
    // An aimed shot emits its particle without consulting enableMuzzleFlash and leaves the light
    // off; a shot from the hip needs the switch and lights up too.
    if (isAiming) {
      emit(muzzleParticles, 1);
    } else if (enableMuzzleFlash) {
      emit(muzzleParticles, 1);
      start_sequence(MuzzleFlashLight());
    }
  } else if (randomMuzzleflashValue == 1) {
    if (enableSparks) emit(sparkParticles, engine().random().range_int(minSparkEmission, maxSparkEmission));
    if (enableMuzzleFlash) {
      emit(muzzleParticles, 1);
      start_sequence(MuzzleFlashLight());
    }
  }
  // A speed in units per second, the same at every frame rate.
  if (engine::Object* bullet = spawn_at(Templates.bulletTemplate, Spawnpoints.bulletSpawnPoint)) {
    if (auto* body = bullet->get<engine::RigidBody>()) body->set_velocity(bullet->forward() * bulletForce);
  }
  start_sequence(CasingDelay());
}

void BoltActionSniperScriptKTSR::AnimationCheck() {
  // Any one of the three states counts as reloading, so isReloading holds through the whole chain.
  // The strings are matched as written against the animator's states.
  check_animation({"Reload Open", "Inser Shell", "Reload Close"});
  const engine::Animator* a = anim.get();
  isShooting = a != nullptr && a->is_state("Fire");
}

void BoltActionSniperScriptKTSR::Reload() {
  play_state("Reload Open");
  outOfAmmo = false;
  currentAmmo = ammo;  // at once, at the start of the animation
}

engine::Sequence BoltActionSniperScriptKTSR::GrenadeSpawnDelay() {
  co_await engine::wait_seconds(grenadeSpawnDelay);
  spawn_at(Templates.grenadeTemplate, Spawnpoints.grenadeSpawnPoint);
}

engine::Sequence BoltActionSniperScriptKTSR::CasingDelay() {
  // The spawn point is read after the wait, so the casing appears where the weapon is by then, not
  // where it was at the shot.
  co_await engine::wait_seconds(Spawnpoints.casingDelayTimer);
  spawn_at(Templates.casingTemplate, Spawnpoints.casingSpawnPoint);
}

engine::Sequence BoltActionSniperScriptKTSR::AutoReload() {
  co_await engine::wait_seconds(autoReloadDelay);
  // A Reload during the wait may already have cleared outOfAmmo; the animation is then not started
  // again, though the magazine is still filled.
  if (outOfAmmo) play_state("Reload Open");
  outOfAmmo = false;
  currentAmmo = ammo;
}
