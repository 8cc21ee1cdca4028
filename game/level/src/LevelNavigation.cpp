/*
 * Completes the level's navigation mesh at start; a failed build is logged under the object's name
 * and not retried.
 */
#include "game/LevelNavigation.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/nav/navigation.hpp"

namespace game {

void LevelNavigation::start() {
  if (auto built = engine::Navigation::in(scene()).build_from_scene(); !built) {
    engine::log::error("level '" + object().name() + "': " + built.error().message);
  }
}

}  // namespace game
