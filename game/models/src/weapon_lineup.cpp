#include "game/models/weapon_lineup.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace game {

const std::array<WeaponSpec, keys::kWeaponCount>& weapon_specs() {
  constexpr WeaponClass kSniper = WeaponClass::sniper;
  constexpr WeaponClass kBoltAction = WeaponClass::bolt_action;
  constexpr WeaponClass kRocketLauncher = WeaponClass::rocket_launcher;
  // Each step up the line-up is one a player feels. A hit takes the same share of a creature's
  // health whatever the weapon, so the rifles climb by fire rate, magazine, reload and scope;
  // the bolt-actions trade rate for the fastest bullets and the strongest scopes; the
  // launchers climb by rockets per load, blast and reload.
  static const std::array<WeaponSpec, keys::kWeaponCount> specs = {{
      {.name = "RANGER",
       .weapon_class = kSniper,
       .fire_rate = 3.0f,
       .magazine = 10,
       .bullet_force = 18000.0f,
       .body_color = {0.14f, 0.15f, 0.17f, 1},
       .trim_color = {0.36f, 0.24f, 0.14f, 1},
       .barrel_length = 0.45f},
      {.name = "HAWK",
       .weapon_class = kSniper,
       .fire_rate = 3.5f,
       .magazine = 12,
       .bullet_force = 18000.0f,
       .reload_seconds = 1.1f,
       .empty_reload_seconds = 1.5f,
       .random_muzzle_flash = true,
       .body_color = {0.22f, 0.25f, 0.18f, 1},
       .trim_color = {0.15f, 0.15f, 0.15f, 1},
       .barrel_length = 0.48f},
      // Silenced: a slower bullet.
      {.name = "WHISPER",
       .weapon_class = kSniper,
       .fire_rate = 4.0f,
       .magazine = 15,
       .bullet_force = 16000.0f,
       .aim_fov = 18.0f,
       .reload_seconds = 1.1f,
       .empty_reload_seconds = 1.5f,
       .silencer = true,
       .body_color = {0.32f, 0.30f, 0.26f, 1},
       .trim_color = {0.60f, 0.50f, 0.30f, 1},
       .barrel_length = 0.51f},
      {.name = "FALCON",
       .weapon_class = kSniper,
       .fire_rate = 4.5f,
       .magazine = 20,
       .bullet_force = 20000.0f,
       .aim_fov = 18.0f,
       .reload_seconds = 1.0f,
       .empty_reload_seconds = 1.4f,
       .body_color = {0.10f, 0.12f, 0.20f, 1},
       .trim_color = {0.70f, 0.55f, 0.15f, 1},
       .barrel_length = 0.54f},
      {.name = "TITAN",
       .weapon_class = kSniper,
       .fire_rate = 5.5f,
       .magazine = 25,
       .bullet_force = 24000.0f,
       .aim_fov = 16.0f,
       .reload_seconds = 1.0f,
       .empty_reload_seconds = 1.3f,
       .random_muzzle_flash = true,
       .body_color = {0.45f, 0.45f, 0.47f, 1},
       .trim_color = {0.10f, 0.10f, 0.10f, 1},
       .barrel_length = 0.57f},
      // Bolt-action rifles: a speed in units per second, a bolt reload, the strongest scopes.
      {.name = "OLD BOLT",
       .weapon_class = kBoltAction,
       .fire_rate = 1.2f,
       .magazine = 5,
       .bullet_force = 420.0f,
       .aim_fov = 13.0f,
       .reload_seconds = 1.5f,
       .body_color = {0.18f, 0.14f, 0.12f, 1},
       .trim_color = {0.52f, 0.32f, 0.16f, 1},
       .barrel_length = 0.45f},
      {.name = "LONG BOLT",
       .weapon_class = kBoltAction,
       .fire_rate = 1.5f,
       .magazine = 6,
       .bullet_force = 460.0f,
       .aim_fov = 10.0f,
       .reload_seconds = 1.35f,
       .body_color = {0.20f, 0.20f, 0.20f, 1},
       .trim_color = {0.45f, 0.28f, 0.15f, 1},
       .barrel_length = 0.50f},
      {.name = "GHOST BOLT",
       .weapon_class = kBoltAction,
       .fire_rate = 1.8f,
       .magazine = 8,
       .bullet_force = 500.0f,
       .aim_fov = 8.0f,
       .reload_seconds = 1.2f,
       .silencer = true,
       .random_muzzle_flash = true,
       .body_color = {0.30f, 0.18f, 0.12f, 1},
       .trim_color = {0.60f, 0.40f, 0.22f, 1},
       .barrel_length = 0.54f},
      // Rocket launchers: no fire interval (a load and its reload set the pace), an automatic
      // reload, a blast.
      {.name = "ROCKET",
       .weapon_class = kRocketLauncher,
       .magazine = 1,
       .bullet_force = 40.0f,
       .aim_fov = 30.0f,
       .reload_seconds = 1.0f,
       .body_color = {0.25f, 0.32f, 0.20f, 1},
       .trim_color = {0.70f, 0.20f, 0.15f, 1},
       .blast_radius = 4.0f},
      {.name = "TWIN ROCKET",
       .weapon_class = kRocketLauncher,
       .magazine = 2,
       .bullet_force = 45.0f,
       .aim_fov = 28.0f,
       .reload_seconds = 0.9f,
       .body_color = {0.35f, 0.30f, 0.22f, 1},
       .trim_color = {0.15f, 0.15f, 0.15f, 1},
       .blast_radius = 5.0f},
      {.name = "STORM ROCKET",
       .weapon_class = kRocketLauncher,
       .magazine = 3,
       .bullet_force = 50.0f,
       .aim_fov = 26.0f,
       .reload_seconds = 0.8f,
       .random_muzzle_flash = true,
       .body_color = {0.16f, 0.16f, 0.18f, 1},
       .trim_color = {0.85f, 0.65f, 0.10f, 1},
       .blast_radius = 6.0f},
  }};
  return specs;
}

const WeaponSpec& weapon_spec(int weapon) {
  return weapon_specs()[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

namespace {

std::string decimal(float value, const char* unit) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f%s", static_cast<double>(value), unit);
  return text;
}

// The best of the line-up by `value`, higher being better; only the weapons that have it.
template <typename Value>
float best_of(Value value) {
  float best = 0.0f;
  for (const WeaponSpec& w : weapon_specs()) best = std::max(best, value(w));
  return best;
}

float share(float value, float best) { return best > 0.0f ? std::clamp(value / best, 0.0f, 1.0f) : 0.0f; }

}  // namespace

std::array<WeaponStat, kShopStatCount> shop_stats(int weapon) {
  const WeaponSpec& v = weapon_spec(weapon);
  const auto scope = [](const WeaponSpec& w) { return w.scope_magnification(); };
  const WeaponStat scope_stat{"SCOPE", decimal(scope(v), "x"), share(scope(v), best_of(scope))};
  if (v.weapon_class == WeaponClass::rocket_launcher) {
    const auto launcher = [](const WeaponSpec& w) { return w.weapon_class == WeaponClass::rocket_launcher; };
    const auto radius = [&](const WeaponSpec& w) { return launcher(w) ? w.blast_radius : 0.0f; };
    const auto rockets = [&](const WeaponSpec& w) { return launcher(w) ? static_cast<float>(w.magazine) : 0.0f; };
    // A quicker reload is better: the bar shows the quickest over this one.
    const auto quickness = [&](const WeaponSpec& w) { return launcher(w) ? 1.0f / w.reload_seconds : 0.0f; };
    return {{{"BLAST RADIUS", decimal(v.blast_radius, " m"), share(radius(v), best_of(radius))},
             {"ROCKETS PER LOAD", std::to_string(v.magazine), share(rockets(v), best_of(rockets))},
             {"RELOAD", decimal(v.reload_seconds, " s"), share(quickness(v), best_of(quickness))},
             scope_stat}};
  }
  const auto rifle = [](const WeaponSpec& w) { return w.weapon_class != WeaponClass::rocket_launcher; };
  const auto rate = [&](const WeaponSpec& w) { return rifle(w) ? w.fire_rate : 0.0f; };
  const auto magazine = [&](const WeaponSpec& w) { return rifle(w) ? static_cast<float>(w.magazine) : 0.0f; };
  const auto speed = [&](const WeaponSpec& w) { return rifle(w) ? w.bullet_speed() : 0.0f; };
  return {
      {{"FIRE RATE", decimal(v.fire_rate, "/s"), share(rate(v), best_of(rate))},
       {"MAGAZINE", std::to_string(v.magazine), share(magazine(v), best_of(magazine))},
       {"BULLET SPEED", std::to_string(static_cast<int>(v.bullet_speed() + 0.5f)) + " m/s", share(speed(v), best_of(speed))},
       scope_stat}};
}

}  // namespace game
