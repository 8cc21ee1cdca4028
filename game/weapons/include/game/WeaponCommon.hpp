#pragma once
// What the three weapon controllers (sniper, bolt-action, rocket launcher) share: the fields
// of the same name and meaning, and the frame steps they take alike: aim and zoom, the flash
// roll, the time-scale keys, the ammunition text, the animation check, knife, grenade,
// inspect, holster, walk and run, the muzzle light, and the sway after every frame.
//
// A controller derives from this, adds its own fields and records, and writes its frame as
// the list of its steps, calling the shared ones and adding only the steps that differ
// (magazine, fire, reload). Steps read and write the protected state below; the comments on
// each step say which frame step of the controllers it is.

#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/template.hpp"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Light;
class Object;
class ParticleSystem;
class Text;
}  // namespace engine

class WeaponCommon : public engine::Component {
 public:
  bool InspectedOn = false;                  // request to start the inspect animation; consumed by the next frame
  engine::Handle<engine::Camera> gunCamera;  // the weapon camera whose field of view zooms
  float fovSpeed = 15.0f;                    // zoom interpolation fraction per second
  float defaultFov = 40.0f;                  // field of view when not aiming [Units: degrees]
  std::string weaponName;                    // shown in the weapon text
  bool weaponSway = false;                   // sways the rig with the pointer after every frame
  float swayAmount = 0.02f;                  // sway offset per unit of pointer axis
  float maxSwayAmount = 0.06f;               // limit of the sway offset on each axis
  float swaySmoothValue = 4.0f;              // sway interpolation fraction per second
  float autoReloadDelay = 0.0f;              // seconds the automatic reload waits
  int ammo = 0;                              // magazine size (rockets per load)
  float grenadeSpawnDelay = 0.0f;            // seconds between the throw animation and the grenade
  bool randomMuzzleflash = false;            // muzzle effects only on a roll of 1
  int maxRandomValue = 5;                    // the roll's upper bound, excluded
  bool enableMuzzleFlash = false;            // allows the muzzle particle and light
  engine::Handle<engine::ParticleSystem> muzzleParticles;
  bool enableSparks = false;
  engine::Handle<engine::ParticleSystem> sparkParticles;
  int minSparkEmission = 1;  // fewest sparks
  int maxSparkEmission = 7;  // spark count bound, excluded
  engine::Handle<engine::Light> muzzleFlashLight;
  float lightDuration = 0.02f;                           // seconds the muzzle light stays on
  engine::Handle<engine::AudioSource> mainAudioSource;   // aim, holster, take-out and reload sounds
  engine::Handle<engine::AudioSource> shootAudioSource;  // shot sounds
  engine::Handle<engine::Text> timescaleText;
  engine::Handle<engine::Text> currentWeaponText;
  engine::Handle<engine::Text> currentAmmoText;
  engine::Handle<engine::Text> totalAmmoText;

  // Sets InspectedOn; run through the delayed call the walk step schedules.
  void Inspected();
  // Switches the muzzle light on for lightDuration seconds.
  engine::Sequence MuzzleFlashLight();
  // Waits grenadeSpawnDelay seconds, then spawns the controller's grenade at its spawn point.
  virtual engine::Sequence GrenadeSpawnDelay() = 0;

  // For tests, the HUD and the bot.
  int current_ammo() const { return currentAmmo; }
  bool out_of_ammo() const { return outOfAmmo; }
  bool reloading() const { return isReloading; }
  bool inspecting() const { return isInspecting; }
  bool aiming() const { return isAiming; }
  bool holstered_now() const { return holstered; }
  int flash_roll() const { return randomMuzzleflashValue; }

 protected:
  // When created: finds the animator, fills the magazine, switches the muzzle light off.
  void awake() override;
  // After every frame's updates: the sway.
  void late_update() override;

  // Before the first frame: the weapon and magazine texts, the sway's rest position and the
  // shot sound.
  void show_weapon(const engine::ClipPtr& shoot_sound);
  // Step 1: aims when the zoom flag is set and nothing blocks it; the zoom moves toward its
  // target and the aim sound plays once per aim. The scope colour, where there is one, is the
  // controller's.
  void aim_step(float aim_fov, const engine::ClipPtr& aim_sound);
  // Step 2: the flash roll, made every frame, fired or not.
  void flash_roll_step();
  // Step 3: keys 1 to 5 set the time scale; of several pressed together the highest wins.
  void time_scale_step();
  // Step 4: the count before this frame's shot.
  void ammo_text_step();
  // Step 8's magazine state: `outOfAmmo` and the weapon text. An empty magazine that the
  // reload refills in this very frame is no news for the player: "OUT OF AMMO" shows only
  // while one stays empty (a reload or an inspect plays).
  void magazine_state_step(const std::string& weapon_name);
  // Every shot of every weapon, for the camera kick and the level's accuracy.
  static void count_shot();
  // Step 5: reloading and inspecting from the animator's current state.
  void check_animation(std::initializer_list<std::string_view> reload_states);
  // Step 6: the knife, pending while inspecting.
  void knife_step();
  // Step 7: the grenade, pending while inspecting.
  void grenade_step();
  // Step 9's test: a pending shot waits (its flag kept) while any of these holds.
  bool fire_blocked() const { return outOfAmmo || isReloading || isInspecting || isRunning; }
  // Step 10: a requested inspect fires the animator's trigger.
  void inspect_step();
  // Step 11: E toggles the holster, with its sound.
  void holster_step(const engine::ClipPtr& holster_sound, const engine::ClipPtr& take_out_sound);
  // Step 13: a walk key held (unless running or `blocked`) walks and schedules an inspect.
  void walk_step(bool blocked = false);
  // Step 14: W and Left Shift run.
  void run_step();

  // The rig's animator, or nullptr.
  engine::Animator* animator() const;
  // Plays `state` of the animator from its start.
  void play_state(std::string_view state);
  void set_text(const engine::Handle<engine::Text>& text, const std::string& value);
  // `mainAudioSource` gets `clip` and plays it.
  void play_main(const engine::ClipPtr& clip);
  // Emits `count` particles from `particles`, when assigned.
  static void emit(const engine::Handle<engine::ParticleSystem>& particles, int count);
  // A copy of `what` at the world position and rotation of `at`; nullptr when either is unset.
  engine::Object* spawn_at(const engine::Template& what, const engine::Handle<engine::Object>& at);
  // Scaled seconds of this frame, and the game clock at its start.
  float frame_seconds() const;
  float game_clock() const;

  engine::Handle<engine::Animator> anim;
  glm::vec3 initialSwayPosition{0.0f};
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
