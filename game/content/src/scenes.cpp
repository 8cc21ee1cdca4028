/*
 * Registers the menu and the level with the engine; each builder lambda holds its own copy of the
 * default settings, so it can run after register_scenes() has returned.
 */
#include "game/content/scenes.hpp"

#include "engine/core/engine.hpp"
#include "game/content/level_scene.hpp"
#include "game/content/menu_scene.hpp"

namespace game {

void register_scenes(engine::Engine& engine) {
  const MenuSettings menu = MenuSettings::defaults();
  engine.register_scene(kMenuSceneIndex, "menu", [menu](engine::Scene& scene) { build_menu_scene(scene, menu); });
  const LevelSettings settings = LevelSettings::defaults();
  engine.register_scene(kLevelSceneIndex, "level", [settings](engine::Scene& scene) { build_level_scene(scene, settings); });
}

}  // namespace game
