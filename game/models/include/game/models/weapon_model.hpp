#pragma once
// The weapon models, shared by the first-person rig and the shop's display, and where on them
// the hands hold and the reloads work.
//
// Positions are in the model's frame: the rig's "Pivot" (forward +Z, up +Y, right +X), before
// the rig's scale.

#include <glm/vec3.hpp>

#include "game/models/weapon_lineup.hpp"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

namespace game {

// Where the hands go and the moving parts rest, for one weapon.
struct WeaponLayout {
  glm::vec3 grip{0.0f};       // the trigger hand's bar centre, on the pistol grip
  glm::vec3 grip_axis{0.0f};  // the grip, upward
  glm::vec3 support{0.0f};    // the other hand's bar centre: the fore-end or the launcher's front grip
  glm::vec3 support_axis{0.0f};
  glm::vec3 magazine{0.0f};   // the magazine's place (rifles)
  glm::vec3 bolt{0.0f};       // the bolt's place on its axis (rifles)
  glm::vec3 bolt_knob{0.0f};  // the bolt handle's knob, from the bolt's place, closed
  glm::vec3 mouth{0.0f};      // the launcher's muzzle, where a rocket goes in
  float muzzle_z = 0.0f;      // the muzzle's distance ahead (the flash, the bullet), silencer included
};

const WeaponLayout& weapon_layout(int weapon);

// The renderers of a model that its controller shows and hides.
struct WeaponModelParts {
  engine::MeshRenderer* silencer = nullptr;       // rifles
  engine::MeshRenderer* cartridge = nullptr;      // rifles: the cartridge on top of the magazine
  engine::MeshRenderer* loaded_rocket = nullptr;  // launchers
};

// Makes the model of `weapon` under `parent`, every renderer on `layer`. The moving parts are
// objects of their own ("Magazine", "Bolt") for the rig's animations to take.
WeaponModelParts build_weapon_model(engine::Object& parent, int weapon, std::uint32_t layer);

// A rocket as the hand carries it to the launcher: warhead ahead of the origin, motor behind.
void build_carried_rocket(engine::Object& parent, int weapon, std::uint32_t layer);

}  // namespace game
