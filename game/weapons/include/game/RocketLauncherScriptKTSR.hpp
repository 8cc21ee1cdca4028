#pragma once
// The rocket launcher's controller: the sniper rifle's frame (WeaponCommon) without a scope,
// a fire-rate interval or a reload control. It holds `ammo` rockets, spawns a rocket that
// flies by itself, reloads on its own a while after it is found empty, and shows the loaded
// rocket again after a second delay.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/template.hpp"
#include "game/WeaponCommon.hpp"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

class RocketLauncherScriptKTSR : public WeaponCommon {
 public:
  struct templates {
    engine::Template projectileTemplate;  // the rocket
    engine::Template grenadeTemplate;
  };
  struct spawnpoints {
    engine::Handle<engine::Object> bulletSpawnPoint;  // where the rocket is spawned
    engine::Handle<engine::Object> grenadeSpawnPoint;
  };
  struct soundClips {
    engine::ClipPtr shootSound;
    engine::ClipPtr takeOutSound;
    engine::ClipPtr holsterSound;
    engine::ClipPtr reloadSound;
    engine::ClipPtr aimSound;
  };

  // The sway has no values of its own here, and the launcher holds one rocket.
  RocketLauncherScriptKTSR() {
    swayAmount = 0.0f;
    maxSwayAmount = 0.0f;
    swaySmoothValue = 0.0f;
    ammo = 1;
  }

  float aimFov = 18.0f;                                     // field of view when aiming [Units: degrees]
  engine::Handle<engine::MeshRenderer> projectileRenderer;  // the loaded rocket; must be assigned
  float showProjectileDelay = 0.0f;                         // seconds the loaded rocket stays hidden after emptying
  templates Templates;
  spawnpoints Spawnpoints;
  soundClips SoundClips;

  // Reloading ("Reload") and inspecting from the animator.
  void AnimationCheck();
  engine::Sequence GrenadeSpawnDelay() override;
  // Waits autoReloadDelay seconds, plays the reload if still empty, and loads.
  engine::Sequence AutoReload();
  // Hides the loaded rocket for showProjectileDelay seconds.
  engine::Sequence ShowProjectileDelay();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void shoot();
};
