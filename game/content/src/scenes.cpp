#include "game/content/scenes.hpp"

#include "engine/core/engine.hpp"
#include "game/content/showcase_scene.hpp"

namespace game {

void register_scenes(engine::Engine& engine) {
  // Until the menu and the level are built, both open the showcase: a lit map with a
  // creature, effects and the play screen's HUD and controls.
  engine.register_scene(kMenuSceneIndex, "menu", build_showcase_scene);
  engine.register_scene(kLevelSceneIndex, "level", build_showcase_scene);
}

}  // namespace game
