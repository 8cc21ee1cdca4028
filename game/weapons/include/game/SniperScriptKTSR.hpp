#pragma once
// The sniper rifle's controller: every frame it turns the shared control flags and a few keys
// into aiming (the gun camera zooms, the scope fades in), shots, reloads, knife and grenade
// animations, inspect, holster, walk and run; after every frame it sways the rig with the
// pointer. The bolt-action and rocket rigs use it too until their own controllers exist.

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/template.hpp"
#include "engine/render/material.hpp"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Light;
class MeshRenderer;
class Object;
class ParticleSystem;
class Text;
}  // namespace engine

struct weaponAttachmentRenderers {
  engine::Handle<engine::MeshRenderer> silencerRenderer;  // optional
};

struct templates {
  engine::Template bulletTemplate;
  engine::Template casingTemplate;
  engine::Template grenadeTemplate;
};

struct spawnpoints {
  engine::Handle<engine::Object> casingSpawnPoint;
  engine::Handle<engine::Object> bulletSpawnPoint;
  engine::Handle<engine::Object> grenadeSpawnPoint;
};

struct soundClips {
  engine::ClipPtr shootSound;
  engine::ClipPtr silencerShootSound;
  engine::ClipPtr takeOutSound;
  engine::ClipPtr holsterSound;
  engine::ClipPtr reloadSoundOutOfAmmo;
  engine::ClipPtr reloadSoundAmmoLeft;
  engine::ClipPtr aimSound;
};

class SniperScriptKTSR : public engine::Component {
 public:
  bool InspectedOn = false;
  engine::Handle<engine::Camera> gunCamera;
  float fovSpeed = 15.0f;
  float defaultFov = 40.0f;
  float aimFOV = 20.0f;
  std::string weaponName;
  bool silencer = false;
  weaponAttachmentRenderers WeaponAttachmentRenderers;
  bool weaponSway = false;
  float swayAmount = 0.02f;
  float maxSwayAmount = 0.06f;
  float swaySmoothValue = 4.0f;
  float fireRate = 0.0f;  // shots per second; 0: none
  bool autoReload = false;
  float autoReloadDelay = 0.0f;
  int ammo = 0;
  float bulletForce = 0.1f;
  float showBulletInMagDelay = 0.0f;
  engine::Handle<engine::MeshRenderer> bulletInMagRenderer;  // optional
  float grenadeSpawnDelay = 0.0f;
  engine::MaterialPtr scopeRenderMaterial;
  glm::vec4 fadeColor{0.0f};
  glm::vec4 defaultColor{0.0f};
  bool randomMuzzleflash = false;
  int maxRandomValue = 5;
  bool enableMuzzleFlash = false;
  engine::Handle<engine::ParticleSystem> muzzleParticles;
  bool enableSparks = false;
  engine::Handle<engine::ParticleSystem> sparkParticles;
  int minSparkEmission = 1;
  int maxSparkEmission = 7;
  engine::Handle<engine::Light> muzzleFlashLight;
  float lightDuration = 0.02f;
  engine::Handle<engine::AudioSource> mainAudioSource;
  engine::Handle<engine::AudioSource> shootAudioSource;
  engine::Handle<engine::Text> timescaleText;
  engine::Handle<engine::Text> currentWeaponText;
  engine::Handle<engine::Text> currentAmmoText;
  engine::Handle<engine::Text> totalAmmoText;
  templates Templates;
  spawnpoints Spawnpoints;
  soundClips SoundClips;

  void Inspected();
  void AnimationCheck();
  void Reload();
  engine::Sequence GrenadeSpawnDelay();
  engine::Sequence AutoReload();
  engine::Sequence ShowBulletInMag();
  engine::Sequence MuzzleFlashLight();

  // For tests and the HUD.
  int current_ammo() const { return currentAmmo; }
  bool out_of_ammo() const { return outOfAmmo; }
  bool reloading() const { return isReloading; }
  bool inspecting() const { return isInspecting; }
  bool aiming() const { return isAiming; }
  bool holstered_now() const { return holstered; }
  int flash_roll() const { return randomMuzzleflashValue; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void late_update() override;

 private:
  void shoot();
  // The empty reload's animation, sound and hidden cartridge (Reload and AutoReload share it).
  void start_empty_reload();
  void play_main(const engine::ClipPtr& clip);
  void set_text(const engine::Handle<engine::Text>& text, const std::string& value);

  engine::Animator* anim = nullptr;
  std::string storedWeaponName;
  glm::vec3 initialSwayPosition{0.0f};
  float lastFired = 0.0f;
  bool isReloading = false;
  bool hasBeenHolstered = false;
  bool holstered = false;
  bool isRunning = false;
  bool isAiming = false;
  bool isInspecting = false;
  int currentAmmo = 0;
  bool outOfAmmo = false;
  int minRandomValue = 1;
  int randomMuzzleflashValue = 0;
  bool soundHasPlayed = false;
};
