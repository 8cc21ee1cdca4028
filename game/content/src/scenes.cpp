#include "game/content/scenes.hpp"

#include "engine/core/engine.hpp"

namespace game {

void register_scenes(engine::Engine& engine) {
  // The menu and level scenes are built by their own issues; until then both indices open
  // an empty scene with a camera point, so that the loop, loading and the app can run.
  engine.register_scene(kMenuSceneIndex, "menu", [](engine::Scene& scene) { scene.create_object("Main Camera"); });
  engine.register_scene(kLevelSceneIndex, "level", [](engine::Scene& scene) { scene.create_object("Main Camera"); });
}

}  // namespace game
