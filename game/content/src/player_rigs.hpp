#pragma once
// The first-person player rigs, one template per weapon number (internal to content).

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/template.hpp"
#include "game/content/level_scene.hpp"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

struct RigWiring {
  engine::Handle<engine::Object> main_remote;   // the play screen's control set
  engine::Handle<engine::Object> death_remote;  // the set shown after death
  LevelSettings settings;
  engine::Handle<engine::Text> weapon_name;
  engine::Handle<engine::Text> ammo;
  engine::Handle<engine::Text> total_ammo;
  engine::Handle<engine::Text> time_scale;
  std::vector<engine::Handle<engine::Object>> crosshair;  // the HUD's crosshair parts, hidden in a scope
};

std::vector<engine::Template> build_player_rigs(const RigWiring& wiring);

}  // namespace game
