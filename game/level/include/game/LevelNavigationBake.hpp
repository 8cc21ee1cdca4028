#pragma once
// Starts the navigation bake on another thread when the variant becomes the one played. It
// sits on the variant's last child, which wakes after every other part of the variant is
// active: the bake sees the whole geometry, and LevelNavigation takes it before the first frame.

#include "engine/core/component.hpp"

namespace game {

class LevelNavigationBake : public engine::Component {
 protected:
  void awake() override;
};

}  // namespace game
