#pragma once
// The weapons' spawned copies (bullet, rocket, impact effects, casing, grenade) and the rigs'
// animation controller; the line-up they are made from is game/models/weapon_lineup.hpp.

#include <memory>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/template.hpp"
#include "game/models/weapon_lineup.hpp"

namespace game {

struct WeaponTemplates {
  engine::Template bullet;
  engine::Template rocket;  // the first launcher's; rocket_template gives each its own
  engine::Template explosion;
  engine::Template casing;
  engine::Template grenade;
};

const WeaponTemplates& weapon_templates();

// A rocket of this launcher: its speed and blast.
engine::Template rocket_template(int weapon);

// The rig's animation controller with this weapon's reload states and lengths.
std::shared_ptr<const engine::AnimatorController> rig_controller(int weapon);

}  // namespace game
