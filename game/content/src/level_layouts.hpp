#pragma once
// The ground plans of the eight maps: where the player starts and looks, where the creatures
// and the healing zones are, the props, and the buildings, cover and landmarks that make each
// map a place of its own (internal to content).

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/material.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// Where things go on one map; the pieces themselves are built by `build_level_layout`.
struct LevelLayout {
  glm::vec3 start{0, 0, -22};     // the player's feet at the start
  float start_yaw_degrees = 0;    // the first view, about Y: 0 looks along +Z, 90 along +X
  std::vector<glm::vec3> spawns;  // where the waves appear, on the side the player first looks at
  std::vector<glm::vec3> healing_zones;
  std::vector<glm::vec3> targets;  // shooting targets, each turned to the start
  std::vector<glm::vec3> barrels;
  std::vector<glm::vec3> gas_tanks;
};

// The theme's materials a layout builds with.
struct LayoutMaterials {
  engine::MaterialPtr structure;  // buildings and the boundary
  engine::MaterialPtr accent;     // roofs and low walls
  engine::MaterialPtr patch;      // the second ground surface
  engine::MaterialPtr crate;
  const char* patch_tag;  // "Dirt" or "Metal"
};

// Builds the boundary, buildings, cover and landmarks of map `level` under `root` and returns
// where the player, the creatures, the healing zones and the props go.
LevelLayout build_level_layout(engine::Scene& scene, engine::Object& root, int level, const LayoutMaterials& materials);

}  // namespace game
