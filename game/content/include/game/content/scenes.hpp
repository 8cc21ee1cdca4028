#pragma once
// The game's scenes by build index: 0 the menu, 1 the level.

namespace engine {
class Engine;
}

namespace game {

constexpr int kMenuSceneIndex = 0;
constexpr int kLevelSceneIndex = 1;

// Registers every scene of the game with the engine.
void register_scenes(engine::Engine& engine);

}  // namespace game
