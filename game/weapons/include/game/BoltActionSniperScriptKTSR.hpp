#pragma once
// The bolt-action rifle's controller: the sniper rifle's frame (RifleFrame) with a bolt
// reload of three states that the animation controller chains, a casing thrown out a moment
// after the shot, a bullet speed that does not depend on the frame time, muzzle effects that
// ignore the silencer, and no walk animation while the hip shot plays.

#include <string>

#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/template.hpp"
#include "engine/render/material.hpp"
#include "game/RifleFrame.hpp"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

class BoltActionSniperScriptKTSR : public RifleFrame<BoltActionSniperScriptKTSR> {
 public:
  // The rig's model parts; the silencer part must be assigned.
  struct weaponAttachmentRenderers {
    engine::Handle<engine::MeshRenderer> silencerRenderer;
  };
  // What the rifle spawns.
  struct templates {
    engine::Template bulletTemplate;
    engine::Template casingTemplate;
    engine::Template grenadeTemplate;
  };
  // Scene points whose world position and rotation spawned copies take, and the casing's delay.
  struct spawnpoints {
    float casingDelayTimer = 0.0f;  // seconds between a shot and its casing
    engine::Handle<engine::Object> casingSpawnPoint;
    engine::Handle<engine::Object> bulletSpawnPoint;
    engine::Handle<engine::Object> grenadeSpawnPoint;
  };
  // No reload sounds: those sit on the reload states of the animation controller.
  struct soundClips {
    engine::ClipPtr shootSound;
    engine::ClipPtr silencerShootSound;
    engine::ClipPtr takeOutSound;
    engine::ClipPtr holsterSound;
    engine::ClipPtr aimSound;
  };

  BoltActionSniperScriptKTSR() { grenadeSpawnDelay = 0.35f; }

  float aimFOV = 0.0f;    // field of view when aiming; the rig sets it [Units: degrees]
  bool silencer = false;  // shows the silencer part and picks the silenced shot sound
  weaponAttachmentRenderers WeaponAttachmentRenderers;
  float fireRate = 0.0f;  // shots per second; 0: none
  bool autoReload = false;
  float bulletForce = 400.0f;  // the bullet's speed along its forward [Units: wu/s]
  engine::MaterialPtr scopeRenderMaterial;
  glm::vec4 fadeColor{0.0f};     // scope colour when not aiming
  glm::vec4 defaultColor{0.0f};  // scope colour when aiming
  templates Templates;
  spawnpoints Spawnpoints;
  soundClips SoundClips;

  // Reloading (any of the three bolt states), inspecting and hip-shooting from the animator.
  void AnimationCheck();
  // The bolt reload: opens the bolt and refills at once.
  void Reload();
  engine::Sequence GrenadeSpawnDelay() override;
  // Spawns the casing casingDelayTimer seconds after the shot, where its point is by then.
  engine::Sequence CasingDelay();
  engine::Sequence AutoReload();

  // For tests: the hip shot "Fire" is playing.
  bool shooting() const { return isShooting; }

 protected:
  void awake() override;
  void start() override;

 private:
  friend class RifleFrame<BoltActionSniperScriptKTSR>;
  void shoot();
  bool walk_blocked() const { return isShooting; }  // no walk while the hip shot plays

  std::string storedWeaponName;
  float lastFired = 0.0f;
  bool isShooting = false;
};
