#include "game/models/weapon_lineup.hpp"

#include <algorithm>
#include <cstddef>

namespace game {

const std::array<WeaponSpec, keys::kWeaponCount>& weapon_specs() {
  constexpr WeaponClass kSniper = WeaponClass::sniper;
  constexpr WeaponClass kBoltAction = WeaponClass::bolt_action;
  constexpr WeaponClass kRocketLauncher = WeaponClass::rocket_launcher;
  static const std::array<WeaponSpec, keys::kWeaponCount> specs = {{
      {.name = "RANGER", .weapon_class = kSniper, .fire_rate = 3.0f, .magazine = 10, .bullet_force = 18000.0f,
       .body_color = {0.14f, 0.15f, 0.17f, 1}, .trim_color = {0.36f, 0.24f, 0.14f, 1}, .barrel_length = 0.45f},
      {.name = "HAWK", .weapon_class = kSniper, .fire_rate = 3.0f, .magazine = 10, .bullet_force = 18000.0f,
       .random_muzzle_flash = true, .body_color = {0.22f, 0.25f, 0.18f, 1}, .trim_color = {0.15f, 0.15f, 0.15f, 1},
       .barrel_length = 0.48f},
      {.name = "WHISPER", .weapon_class = kSniper, .fire_rate = 2.0f, .magazine = 6, .bullet_force = 16000.0f,
       .silencer = true, .body_color = {0.32f, 0.30f, 0.26f, 1}, .trim_color = {0.60f, 0.50f, 0.30f, 1},
       .barrel_length = 0.51f},
      {.name = "FALCON", .weapon_class = kSniper, .fire_rate = 3.5f, .magazine = 12, .bullet_force = 20000.0f,
       .body_color = {0.10f, 0.12f, 0.20f, 1}, .trim_color = {0.70f, 0.55f, 0.15f, 1}, .barrel_length = 0.54f},
      {.name = "TITAN", .weapon_class = kSniper, .fire_rate = 1.5f, .magazine = 5, .bullet_force = 24000.0f,
       .random_muzzle_flash = true, .body_color = {0.45f, 0.45f, 0.47f, 1}, .trim_color = {0.10f, 0.10f, 0.10f, 1},
       .barrel_length = 0.57f},
      // Bolt-action rifles: a speed in units per second, a bolt reload, a scope of their own.
      {.name = "OLD BOLT", .weapon_class = kBoltAction, .fire_rate = 1.0f, .magazine = 5, .bullet_force = 380.0f,
       .aim_fov = 16.0f, .reload_seconds = 1.5f, .body_color = {0.18f, 0.14f, 0.12f, 1},
       .trim_color = {0.52f, 0.32f, 0.16f, 1}, .barrel_length = 0.45f},
      {.name = "LONG BOLT", .weapon_class = kBoltAction, .fire_rate = 1.3f, .magazine = 6, .bullet_force = 420.0f,
       .aim_fov = 12.0f, .reload_seconds = 1.35f, .body_color = {0.20f, 0.20f, 0.20f, 1},
       .trim_color = {0.45f, 0.28f, 0.15f, 1}, .barrel_length = 0.50f},
      {.name = "GHOST BOLT", .weapon_class = kBoltAction, .fire_rate = 1.6f, .magazine = 7, .bullet_force = 450.0f,
       .aim_fov = 10.0f, .reload_seconds = 1.2f, .silencer = true, .random_muzzle_flash = true,
       .body_color = {0.30f, 0.18f, 0.12f, 1}, .trim_color = {0.60f, 0.40f, 0.22f, 1}, .barrel_length = 0.54f},
      // Rocket launchers: no fire interval (their rate is that of a load and its reload, for the
      // shop), an automatic reload, a blast.
      {.name = "ROCKET", .weapon_class = kRocketLauncher, .fire_rate = 0.8f, .magazine = 1, .bullet_force = 40.0f,
       .aim_fov = 30.0f, .reload_seconds = 1.0f, .body_color = {0.25f, 0.32f, 0.20f, 1},
       .trim_color = {0.70f, 0.20f, 0.15f, 1}, .blast_radius = 4.0f},
      {.name = "TWIN ROCKET", .weapon_class = kRocketLauncher, .fire_rate = 1.7f, .magazine = 2,
       .bullet_force = 45.0f, .aim_fov = 28.0f, .reload_seconds = 0.9f, .body_color = {0.35f, 0.30f, 0.22f, 1},
       .trim_color = {0.15f, 0.15f, 0.15f, 1}, .blast_radius = 5.0f},
      {.name = "STORM ROCKET", .weapon_class = kRocketLauncher, .fire_rate = 2.7f, .magazine = 3,
       .bullet_force = 50.0f, .aim_fov = 26.0f, .reload_seconds = 0.8f, .random_muzzle_flash = true,
       .body_color = {0.16f, 0.16f, 0.18f, 1}, .trim_color = {0.85f, 0.65f, 0.10f, 1}, .blast_radius = 6.0f},
  }};
  return specs;
}

const WeaponSpec& weapon_spec(int weapon) {
  return weapon_specs()[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

}  // namespace game
