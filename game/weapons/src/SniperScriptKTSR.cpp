#include "game/SniperScriptKTSR.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gunHandler.hpp"
#include "game/signals.hpp"

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void SniperScriptKTSR::set_text(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

void SniperScriptKTSR::play_main(const engine::ClipPtr& clip) {
  if (engine::AudioSource* s = mainAudioSource.get()) {
    s->clip = clip;
    s->play();
  }
}

void SniperScriptKTSR::awake() {
  anim = object().get<engine::Animator>();
  currentAmmo = ammo;
  if (engine::Light* light = muzzleFlashLight.get()) light->set_enabled(false);
  if (engine::MeshRenderer* part = WeaponAttachmentRenderers.silencerRenderer.get()) part->set_enabled(silencer);
}

void SniperScriptKTSR::start() {
  storedWeaponName = weaponName;
  set_text(currentWeaponText, weaponName);
  set_text(totalAmmoText, std::to_string(ammo));
  initialSwayPosition = object().local_position();
  if (engine::AudioSource* s = shootAudioSource.get()) s->clip = SoundClips.shootSound;
}

void SniperScriptKTSR::update() {
  const engine::Input& in = engine().input();
  const auto dt = static_cast<float>(engine().clock().delta_seconds());
  using engine::Key;

  // 1. Aim.
  engine::Camera* camera = gunCamera.get();
  if (gunHandler::zoom && !isReloading && !isRunning && !isInspecting) {
    if (camera != nullptr) camera->field_of_view = lerp(camera->field_of_view, aimFOV, fovSpeed * dt);
    if (scopeRenderMaterial) scopeRenderMaterial->color = defaultColor;
    isAiming = true;
    if (anim != nullptr) anim->set_bool("Aim", true);
    if (!soundHasPlayed) {
      play_main(SoundClips.aimSound);
      soundHasPlayed = true;
    }
  } else {
    if (camera != nullptr) camera->field_of_view = lerp(camera->field_of_view, defaultFov, fovSpeed * dt);
    if (scopeRenderMaterial) scopeRenderMaterial->color = fadeColor;
    isAiming = false;
    if (anim != nullptr) anim->set_bool("Aim", false);
    soundHasPlayed = false;
  }
  // 2. Flash roll, every frame.
  if (randomMuzzleflash) randomMuzzleflashValue = engine().random().range_int(minRandomValue, maxRandomValue);
  // 3. Time-scale keys; of several pressed together the highest wins.
  static constexpr std::pair<Key, std::pair<double, const char*>> kScales[] = {
      {Key::Num1, {1.0, "1.0"}}, {Key::Num2, {0.5, "0.5"}}, {Key::Num3, {0.25, "0.25"}},
      {Key::Num4, {0.1, "0.1"}}, {Key::Num5, {0.0, "0.0"}}};
  for (const auto& [key, scale] : kScales) {
    if (in.pressed(key)) {
      engine().clock().set_time_scale(scale.first);
      set_text(timescaleText, scale.second);
    }
  }
  // 4. The count before this frame's shot.
  set_text(currentAmmoText, std::to_string(currentAmmo));
  // 5.
  AnimationCheck();
  // 6. Knife, pending while inspecting.
  if (gunHandler::lftknife && !isInspecting) {
    if (anim != nullptr) anim->play("Knife Attack 1");
    gunHandler::lftknife = false;
  }
  // 7. Grenade, pending while inspecting.
  if (gunHandler::grenade && !isInspecting) {
    start_sequence(GrenadeSpawnDelay());
    if (anim != nullptr) anim->play("GrenadeThrow");
    gunHandler::grenade = false;
  }
  // 8. Magazine.
  if (currentAmmo != 0) {
    set_text(currentWeaponText, storedWeaponName);
    outOfAmmo = false;
  } else {
    // An empty magazine that the reload below refills in this very frame is no news for the
    // player; the text tells only of one that stays empty (a reload or an inspect plays).
    set_text(currentWeaponText, isReloading || isInspecting ? "OUT OF AMMO" : storedWeaponName);
    outOfAmmo = true;
    if (autoReload && !isReloading) start_sequence(AutoReload());
  }
  // 9. Fire: a blocked press stays pending; a press inside the interval is spent.
  if (gunHandler::fire && !outOfAmmo && !isReloading && !isInspecting && !isRunning) {
    gunHandler::fire = false;
    const float interval = fireRate > 0.0f ? 1.0f / fireRate : std::numeric_limits<float>::infinity();
    if (static_cast<float>(engine().clock().time_seconds()) - lastFired > interval) shoot();
  }
  // 10. Inspect.
  if (InspectedOn) {
    if (anim != nullptr) anim->set_trigger("Inspect");
    InspectedOn = false;
  }
  // 11. Holster.
  if (in.pressed(Key::E)) {
    holstered = hasBeenHolstered = !holstered;
    play_main(holstered ? SoundClips.holsterSound : SoundClips.takeOutSound);
  }
  if (anim != nullptr) anim->set_bool("Holster", holstered);
  // 12. Reload.
  if (gunHandler::reload || (outOfAmmo && !isReloading && !isInspecting)) {
    Reload();
    gunHandler::reload = false;
  }
  // 13. Walk: every walking frame schedules another inspect.
  const bool walking = (in.held(Key::W) && !isRunning) || (in.held(Key::A) && !isRunning) ||
                       (in.held(Key::S) && !isRunning) || (in.held(Key::D) && !isRunning);
  if (walking) {
    if (anim != nullptr) anim->set_bool("Walk", true);
    invoke(&SniperScriptKTSR::Inspected, 2.0);
  } else if (anim != nullptr) {
    anim->set_bool("Walk", false);
  }
  // 14. Run.
  isRunning = in.held(Key::W) && in.held(Key::LeftShift);
  if (anim != nullptr) anim->set_bool("Run", isRunning);
}

void SniperScriptKTSR::shoot() {
  lastFired = static_cast<float>(engine().clock().time_seconds());
  --currentAmmo;
  ++game::signals::feedback::shots;
  const bool silenced_sound = silencer && WeaponAttachmentRenderers.silencerRenderer;
  if (engine::AudioSource* s = shootAudioSource.get()) {
    s->clip = silenced_sound ? SoundClips.silencerShootSound : SoundClips.shootSound;
    s->play();
  }
  if (anim != nullptr) anim->play(isAiming ? "Aim Fire" : "Fire");
  engine::ParticleSystem* muzzle = muzzleParticles.get();
  if (!randomMuzzleflash) {
    if (isAiming) {
      if (!silencer && muzzle != nullptr) muzzle->emit(1);
    } else if (enableMuzzleFlash && !silencer) {
      if (muzzle != nullptr) muzzle->emit(1);
      start_sequence(MuzzleFlashLight());
    }
  } else if (randomMuzzleflashValue == 1) {
    if (enableSparks) {
      if (engine::ParticleSystem* sparks = sparkParticles.get()) {
        sparks->emit(engine().random().range_int(minSparkEmission, maxSparkEmission));
      }
    }
    if (enableMuzzleFlash && !silencer) {
      if (muzzle != nullptr) muzzle->emit(1);
      start_sequence(MuzzleFlashLight());
    }
  }
  const auto dt = static_cast<float>(engine().clock().delta_seconds());
  if (const engine::Object* at = Spawnpoints.bulletSpawnPoint.get(); at != nullptr && Templates.bulletTemplate) {
    engine::Object& bullet = scene().instantiate(Templates.bulletTemplate, at->position(), at->rotation());
    if (auto* body = bullet.get<engine::RigidBody>()) body->set_velocity(bullet.forward() * dt * bulletForce);
  }
  if (const engine::Object* at = Spawnpoints.casingSpawnPoint.get(); at != nullptr && Templates.casingTemplate) {
    scene().instantiate(Templates.casingTemplate, at->position(), at->rotation());
  }
}

void SniperScriptKTSR::late_update() {
  if (!weaponSway) return;
  const engine::Input& in = engine().input();
  const float dx = std::clamp(-in.axis("Mouse X") * swayAmount, -maxSwayAmount, maxSwayAmount);
  const float dy = std::clamp(-in.axis("Mouse Y") * swayAmount, -maxSwayAmount, maxSwayAmount);
  const glm::vec3 target = initialSwayPosition + glm::vec3(dx, dy, 0.0f);
  const float t = std::clamp(static_cast<float>(engine().clock().delta_seconds()) * swaySmoothValue, 0.0f, 1.0f);
  object().set_local_position(object().local_position() + (target - object().local_position()) * t);
}

void SniperScriptKTSR::Inspected() { InspectedOn = true; }

void SniperScriptKTSR::AnimationCheck() {
  isReloading = anim != nullptr && (anim->is_state("Reload Out Of Ammo") || anim->is_state("Reload Ammo Left"));
  isInspecting = anim != nullptr && anim->is_state("Inspect");
}

void SniperScriptKTSR::start_empty_reload() {
  if (anim != nullptr) anim->play("Reload Out Of Ammo");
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
    if (anim != nullptr) anim->play("Reload Ammo Left");
    play_main(SoundClips.reloadSoundAmmoLeft);
    if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) cartridge->set_enabled(true);
  }
  outOfAmmo = false;
  currentAmmo = ammo;  // at once, at the start of the animation
}

engine::Sequence SniperScriptKTSR::GrenadeSpawnDelay() {
  co_await engine::wait_seconds(grenadeSpawnDelay);
  if (const engine::Object* at = Spawnpoints.grenadeSpawnPoint.get(); at != nullptr && Templates.grenadeTemplate) {
    scene().instantiate(Templates.grenadeTemplate, at->position(), at->rotation());
  }
}

engine::Sequence SniperScriptKTSR::AutoReload() {
  co_await engine::wait_seconds(autoReloadDelay);
  if (outOfAmmo) {
    start_empty_reload();
  }
  outOfAmmo = false;
  currentAmmo = ammo;
}

engine::Sequence SniperScriptKTSR::ShowBulletInMag() {
  co_await engine::wait_seconds(showBulletInMagDelay);
  if (engine::MeshRenderer* cartridge = bulletInMagRenderer.get()) cartridge->set_enabled(true);
}

engine::Sequence SniperScriptKTSR::MuzzleFlashLight() {
  if (engine::Light* light = muzzleFlashLight.get()) light->set_enabled(true);
  co_await engine::wait_seconds(lightDuration);
  if (engine::Light* light = muzzleFlashLight.get()) light->set_enabled(false);
}
