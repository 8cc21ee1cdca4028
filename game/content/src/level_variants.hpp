#pragma once
// The level variants of the level scene: each a small map of its own (internal to content).

#include <vector>

#include "engine/core/template.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// Builds variant `level`, inactive, with the player's start spawning one of `rigs`.
engine::Object& build_level_variant(engine::Scene& scene, int level, const std::vector<engine::Template>& rigs);

}  // namespace game
