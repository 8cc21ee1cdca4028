#include "game/content/scenes.hpp"

#include "engine/core/engine.hpp"
#include "game/content/level_scene.hpp"
#include "game/content/menu_scene.hpp"

namespace game {

void register_scenes(engine::Engine& engine) {
  // Each scene's sounds are made when the scene is first built, not all at the start.
  engine.register_scene(kMenuSceneIndex, "menu",
                        [](engine::Scene& scene) { build_menu_scene(scene, MenuSettings::defaults()); });
  engine.register_scene(kLevelSceneIndex, "level",
                        [](engine::Scene& scene) { build_level_scene(scene, LevelSettings::defaults()); });
}

}  // namespace game
