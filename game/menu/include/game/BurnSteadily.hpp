#pragma once
// Keeps its particle system going: a few flames every frame (the menu world's fires).

#include "engine/core/component.hpp"

namespace game {

class BurnSteadily : public engine::Component {
 protected:
  void update() override;
};

}  // namespace game
