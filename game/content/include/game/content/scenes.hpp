#pragma once
// The game's scenes, registered by their build indices (game/build_indices.hpp).

#include "game/build_indices.hpp"

namespace engine {
class Engine;
}

namespace game {

// Registers every scene of the game with the engine.
void register_scenes(engine::Engine& engine);

}  // namespace game
