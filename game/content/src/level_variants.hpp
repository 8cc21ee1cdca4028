#pragma once
// The level variants of the level scene: each a small map of its own (internal to content).

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/handle.hpp"
#include "engine/core/template.hpp"

namespace engine {
class Object;
class Scene;
class Text;
}  // namespace engine

namespace game {

struct VariantWiring {
  std::vector<engine::Template> rigs;      // the player's start spawns one of these
  engine::Handle<engine::Text> wave_text;  // the wave spawner's counter
};

// Waves of each level, and creatures in each wave.
int waves_of(int level);
int creatures_per_wave(int level);

// How a level's map looks, for the menu's level cards.
struct LevelLook {
  const char* name;  // the map's name, "Old Quarry"
  glm::vec3 sky;
  glm::vec4 ground;
  glm::vec4 structure;
  glm::vec4 accent;
};
LevelLook level_look(int level);

// Builds variant `level`, inactive.
engine::Object& build_level_variant(engine::Scene& scene, int level, const VariantWiring& wiring);

}  // namespace game
