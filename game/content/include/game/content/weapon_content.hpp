#pragma once
// The weapons' spawned copies (bullet, impact effects, casing, grenade) and the rig's
// animation controller.

#include <memory>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/template.hpp"

namespace game {

struct WeaponTemplates {
  engine::Template bullet;
  engine::Template rocket;
  engine::Template casing;
  engine::Template grenade;
};

const WeaponTemplates& weapon_templates();
std::shared_ptr<const engine::AnimatorController> rig_controller();

// Per weapon number: what the shop's eleven weapons feel like.
struct WeaponValues {
  const char* name;
  float fire_rate;     // shots per second
  int ammo;            // magazine
  float bullet_force;  // the bullet's speed is forward x frame time x this
  bool silencer;
};
WeaponValues weapon_values(int weapon);

}  // namespace game
