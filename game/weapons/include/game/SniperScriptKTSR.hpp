#pragma once
// The sniper rifle's controller: every frame it turns the shared control flags and a few keys
// into aiming (the gun camera zooms, the scope fades in), shots, reloads, knife and grenade
// animations, inspect, holster, walk and run; after every frame it sways the rig with the
// pointer. Its frame is the rifles' (RifleFrame), on the steps every controller shares
// (WeaponCommon); this class adds the magazine, the shot, the reloads and the scope. The bolt-action and rocket rigs use
// it too until their own controllers exist.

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

class SniperScriptKTSR : public RifleFrame<SniperScriptKTSR> {
 public:
  // The rig's optional model parts.
  struct weaponAttachmentRenderers {
    engine::Handle<engine::MeshRenderer> silencerRenderer;  // optional
  };
  // What the rifle spawns.
  struct templates {
    engine::Template bulletTemplate;
    engine::Template casingTemplate;
    engine::Template grenadeTemplate;
  };
  // Scene points whose world position and rotation spawned copies take.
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

  float aimFOV = 20.0f;  // field of view when aiming [Units: degrees]
  bool silencer = false;
  weaponAttachmentRenderers WeaponAttachmentRenderers;
  float fireRate = 0.0f;  // shots per second; 0: none
  bool autoReload = false;
  float bulletForce = 0.1f;  // the bullet's velocity is its forward x frame time x this
  float showBulletInMagDelay = 0.0f;
  engine::Handle<engine::MeshRenderer> bulletInMagRenderer;  // optional
  engine::MaterialPtr scopeRenderMaterial;
  glm::vec4 fadeColor{0.0f};     // scope colour when not aiming
  glm::vec4 defaultColor{0.0f};  // scope colour when aiming
  templates Templates;
  spawnpoints Spawnpoints;
  soundClips SoundClips;

  // Reloading and inspecting from the animator's current state.
  void AnimationCheck();
  // Starts a reload: the empty one or the one with cartridges left; refills at once.
  void Reload();
  engine::Sequence GrenadeSpawnDelay() override;
  engine::Sequence AutoReload();
  engine::Sequence ShowBulletInMag();

 protected:
  void awake() override;
  void start() override;

 private:
  friend class RifleFrame<SniperScriptKTSR>;
  void shoot();
  bool walk_blocked() const { return false; }
  // The empty reload's animation, sound and hidden cartridge (Reload and AutoReload share it).
  void start_empty_reload();

  std::string storedWeaponName;
  float lastFired = 0.0f;
};
