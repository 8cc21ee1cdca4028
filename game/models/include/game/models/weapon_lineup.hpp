#pragma once
// The weapons' line-up: one table, by weapon number, read by the models, the rigs and the shop.

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "game/saved_progress.hpp"

namespace game {

// The controller a rig carries and the model it is shown with.
enum class WeaponClass { sniper, bolt_action, rocket_launcher };

// One weapon of the line-up, by weapon number. A rig is built from its row; the shop shows it.
struct WeaponSpec {
  const char* name = "";
  WeaponClass weapon_class = WeaponClass::sniper;
  float fire_rate = 1.0f;  // shots per second (a launcher has no interval: a load and its reload pace it)
  int magazine = 1;        // cartridges (rockets) per load
  // The controller's bullet speed: the sniper controller multiplies it by the frame time
  // (18000 is 300 units per second at 60 frames per second); the bolt-action rifles' is in
  // units per second, and a rocket flies at it [Units: wu/s].
  float bullet_force = 18000.0f;
  float aim_fov = 20.0f;              // the gun camera's view while aiming [Units: degrees]
  float reload_seconds = 1.2f;        // reload with cartridges left; the bolt's three states; a launcher's wait
  float empty_reload_seconds = 1.6f;  // reload of an empty magazine
  float bullet_in_mag_delay = 0.8f;   // the cartridge shows again this long after an empty reload [Units: s]
  bool silencer = false;
  bool random_muzzle_flash = false;  // the flash only on a roll of one in four
  glm::vec4 body_color{0.2f, 0.2f, 0.2f, 1.0f};
  glm::vec4 trim_color{0.1f, 0.1f, 0.1f, 1.0f};
  float barrel_length = 0.45f;  // rifles only [Units: wu, before the rig's scale]
  float blast_radius = 0.0f;    // rockets only [Units: wu]

  // The bullet's (rocket's) speed in flight, whatever the controller's unit; the sniper
  // controller's is counted at 60 frames a second. [Units: wu/s]
  float bullet_speed() const { return weapon_class == WeaponClass::sniper ? bullet_force / 60.0f : bullet_force; }
  // How much the scope enlarges: the view when not aiming over the view when aiming.
  float scope_magnification(float default_fov = 40.0f) const { return default_fov / aim_fov; }
};

// Every weapon, by weapon number.
const std::array<WeaponSpec, keys::kWeaponCount>& weapon_specs();
// The row of a weapon number; numbers out of range read as the nearest weapon.
const WeaponSpec& weapon_spec(int weapon);

// One number the shop shows for a weapon: what it is, its text, and how it stands against the
// best of the line-up in it (0..1, 1 the best).
struct WeaponStat {
  const char* label = "";
  std::string value;
  float fraction = 0.0f;
};
constexpr int kShopStatCount = 4;
// The numbers that matter for the weapon's class: a rifle's fire rate, magazine, bullet speed
// and scope; a launcher's blast radius, rockets per load, reload and scope.
std::array<WeaponStat, kShopStatCount> shop_stats(int weapon);

}  // namespace game
