#pragma once
// Builds the navigation mesh from a level variant's geometry before the level's first frame
// (taking the bake LevelNavigationBake started, when there is one).

#include "engine/core/component.hpp"

namespace game {

class LevelNavigation : public engine::Component {
 protected:
  void start() override;
};

}  // namespace game
