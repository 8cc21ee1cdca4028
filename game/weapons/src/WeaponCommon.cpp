/*
 * Holds the steps that the weapons share: aiming, flash roll, ammo text, knife, grenade, inspect,
 * holster, walk, run and sway. A weapon calls awake and show_weapon once, then runs the steps it
 * needs from its own update. The steps talk through member flags, so their order counts: aim_step
 * reads isReloading and isInspecting from check_animation and isRunning from run_step, and where
 * those run later in the frame it sees the previous frame's values. Player requests arrive as
 * gunHandler flags, which the knife and grenade steps clear once served.
 */
#include "game/WeaponCommon.hpp"

#include <algorithm>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/ui/widgets.hpp"
#include "game/signals.hpp"

// The weapons read the player's control flags, not the player.
using gunHandler = game::signals::gunHandler;

namespace {

// Clamping t keeps a long frame from overshooting: t = 1.5 lands exactly on b.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

engine::Animator* WeaponCommon::animator() const { return anim.get(); }

void WeaponCommon::play_state(std::string_view state) {
  if (engine::Animator* a = anim.get()) a->play(state);
}

void WeaponCommon::set_text(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

void WeaponCommon::play_main(const engine::ClipPtr& clip) {
  if (engine::AudioSource* s = mainAudioSource.get()) {
    s->clip = clip;
    s->play();
  }
}

void WeaponCommon::emit(const engine::Handle<engine::ParticleSystem>& particles, int count) {
  if (engine::ParticleSystem* p = particles.get()) p->emit(count);
}

// Returns null when the spawn point or the template is unset, so callers that go on to use the
// copy must check it.
engine::Object* WeaponCommon::spawn_at(const engine::Template& what, const engine::Handle<engine::Object>& at) {
  const engine::Object* point = at.get();
  if (point == nullptr || !what) return nullptr;
  return &scene().instantiate(what, point->position(), point->rotation());
}

float WeaponCommon::frame_seconds() const { return static_cast<float>(engine().clock().delta_seconds()); }

float WeaponCommon::game_clock() const { return static_cast<float>(engine().clock().time_seconds()); }

void WeaponCommon::awake() {
  // An animator on the weapon's own object replaces whatever anim held; without one, anim stays as
  // it was set.
  if (engine::Animator* a = object().get<engine::Animator>()) anim = engine::Handle<engine::Animator>(*a);
  currentAmmo = ammo;
  if (engine::Light* light = muzzleFlashLight.get()) light->set_enabled(false);
}

void WeaponCommon::show_weapon(const engine::ClipPtr& shoot_sound) {
  set_text(currentWeaponText, weaponName);
  set_text(totalAmmoText, std::to_string(ammo));
  // This is the rest position that the sway in late_update swings about, so it must be taken
  // before any sway has moved the object.
  initialSwayPosition = object().local_position();
  if (engine::AudioSource* s = shootAudioSource.get()) s->clip = shoot_sound;
}

void WeaponCommon::aim_step(float aim_fov, const engine::ClipPtr& aim_sound) {
  engine::Camera* camera = gunCamera.get();
  engine::Animator* a = anim.get();
  isAiming = gunHandler::zoom && !isReloading && !isRunning && !isInspecting;
  if (camera != nullptr) {
    // Moves a fraction of the remaining way each frame, so the zoom slows as it nears its goal.
    // From 60 towards 40 with fovSpeed 10 and a frame of 0.02 s, t is 0.2: first 56, then 52.8.
    camera->field_of_view = lerp(camera->field_of_view, isAiming ? aim_fov : defaultFov, fovSpeed * frame_seconds());
  }
  if (a != nullptr) a->set_bool("Aim", isAiming);
  // soundHasPlayed limits the aim sound to once per aim; it is rearmed only when aiming ends,
  // which a reload, a run or an inspection also causes.
  if (!isAiming) {
    soundHasPlayed = false;
  } else if (!soundHasPlayed) {
    play_main(aim_sound);
    soundHasPlayed = true;
  }
}

void WeaponCommon::flash_roll_step() {
  // Rolled anew on each call, not per shot; shoot() shows its random flash when the latest value
  // is 1. The upper bound is exclusive, as in BulletScript's pick from a list, so a range of 1 to
  // 5 gives one chance in four.
  if (randomMuzzleflash) randomMuzzleflashValue = engine().random().range_int(minRandomValue, maxRandomValue);
}

void WeaponCommon::time_scale_step() {
  using engine::Key;
  struct Scale {
    Key key;
    double scale;
    const char* text;
  };
  static constexpr Scale kScales[] = {{Key::Num1, 1.0, "1.0"},
                                      {Key::Num2, 0.5, "0.5"},
                                      {Key::Num3, 0.25, "0.25"},
                                      {Key::Num4, 0.1, "0.1"},
                                      {Key::Num5, 0.0, "0.0"}};
  const engine::Input& in = engine().input();
  for (const Scale& s : kScales) {
    if (in.pressed(s.key)) {
      engine().clock().set_time_scale(s.scale);
      set_text(timescaleText, s.text);
    }
  }
}

void WeaponCommon::ammo_text_step() { set_text(currentAmmoText, std::to_string(currentAmmo)); }

void WeaponCommon::count_shot() { ++game::signals::feedback::shots; }

void WeaponCommon::magazine_state_step(const std::string& weapon_name) {
  outOfAmmo = currentAmmo == 0;
  // An empty magazine alone keeps the weapon's name on screen; the notice needs a reload or an
  // inspection to be playing as well.
  set_text(currentWeaponText, outOfAmmo && (isReloading || isInspecting) ? "OUT OF AMMO" : weapon_name);
}

void WeaponCommon::check_animation(std::initializer_list<std::string_view> reload_states) {
  const engine::Animator* a = anim.get();
  isReloading = a != nullptr &&
                std::any_of(reload_states.begin(), reload_states.end(), [a](std::string_view s) { return a->is_state(s); });
  isInspecting = a != nullptr && a->is_state("Inspect");
}

void WeaponCommon::knife_step() {
  // While an inspection plays the request is not cleared, so the attack follows once the
  // inspection ends.
  if (gunHandler::lftknife && !isInspecting) {
    play_state("Knife Attack 1");
    gunHandler::lftknife = false;
  }
}

void WeaponCommon::grenade_step() {
  if (gunHandler::grenade && !isInspecting) {
    // The sequence is the weapon's own; it waits before spawning, so the grenade appears partway
    // through the throw animation.
    start_sequence(GrenadeSpawnDelay());
    play_state("GrenadeThrow");
    gunHandler::grenade = false;
  }
}

void WeaponCommon::inspect_step() {
  // InspectedOn is set by the delayed Inspected call that walk_step schedules, and is cleared here
  // so that one setting fires the trigger once.
  if (!InspectedOn) return;
  if (engine::Animator* a = anim.get()) a->set_trigger("Inspect");
  InspectedOn = false;
}

void WeaponCommon::holster_step(const engine::ClipPtr& holster_sound, const engine::ClipPtr& take_out_sound) {
  if (engine().input().pressed(engine::Key::E)) {
    // The key toggles, and both flags take the new value before the sound is chosen from it.
    holstered = hasBeenHolstered = !holstered;
    play_main(holstered ? holster_sound : take_out_sound);
  }
  if (engine::Animator* a = anim.get()) a->set_bool("Holster", holstered);
}

void WeaponCommon::walk_step(bool blocked) {
  using engine::Key;
  const engine::Input& in = engine().input();
  // Each key with its own test, in the order W, A, S, D.
  bool walking = false;
  for (Key key : {Key::W, Key::A, Key::S, Key::D}) walking = walking || (in.held(key) && !isRunning && !blocked);
  engine::Animator* a = anim.get();
  if (walking) {
    if (a != nullptr) a->set_bool("Walk", true);
    // Calls still pending when walking stops go on to set InspectedOn, but several landing between
    // two inspect steps count as one, since it is a plain flag.
    invoke(&WeaponCommon::Inspected, 2.0);  // every walking frame schedules another
  } else if (a != nullptr) {
    a->set_bool("Walk", false);
  }
}

void WeaponCommon::run_step() {
  const engine::Input& in = engine().input();
  // Running needs W with left shift, so the other directions never count as a run. The flag blocks
  // aiming and walking wherever those steps read it next.
  isRunning = in.held(engine::Key::W) && in.held(engine::Key::LeftShift);
  if (engine::Animator* a = anim.get()) a->set_bool("Run", isRunning);
}

void WeaponCommon::late_update() {
  if (!weaponSway) return;
  const engine::Input& in = engine().input();
  // The minus sign makes the weapon lag behind the mouse, and the clamp bounds the swing. With
  // swayAmount 0.02 and maxSwayAmount 0.06, an axis value of 5 gives -0.1, held to -0.06.
  const float dx = std::clamp(-in.axis("Mouse X") * swayAmount, -maxSwayAmount, maxSwayAmount);
  const float dy = std::clamp(-in.axis("Mouse Y") * swayAmount, -maxSwayAmount, maxSwayAmount);
  const glm::vec3 target = initialSwayPosition + glm::vec3(dx, dy, 0.0f);
  // At most 1, so that a slow frame puts the weapon on the target instead of past it.
  const float t = std::clamp(frame_seconds() * swaySmoothValue, 0.0f, 1.0f);
  object().set_local_position(object().local_position() + (target - object().local_position()) * t);
}

void WeaponCommon::Inspected() { InspectedOn = true; }

engine::Sequence WeaponCommon::MuzzleFlashLight() {
  if (engine::Light* light = muzzleFlashLight.get()) light->set_enabled(true);
  co_await engine::wait_seconds(lightDuration);
  if (engine::Light* light = muzzleFlashLight.get()) light->set_enabled(false);
}
