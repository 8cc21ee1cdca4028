#pragma once
// Circles the map's middle at a walking pace, always looking a little below the horizon (the
// menu's main camera).

#include "engine/core/component.hpp"

namespace game {

class MenuOrbitCamera : public engine::Component {
 public:
  float radius = 44.0f;  // [Units: wu]
  float height = 11.0f;  // [Units: wu]
  float degrees_per_second = 2.2f;

 protected:
  void late_update() override;
};

}  // namespace game
