/*
 * Begins the scene's navigation bake on waking, ahead of LevelNavigation's start.
 */
#include "game/LevelNavigationBake.hpp"

#include "engine/nav/navigation.hpp"

namespace game {

void LevelNavigationBake::awake() { engine::Navigation::in(scene()).prepare_from_scene(); }

}  // namespace game
