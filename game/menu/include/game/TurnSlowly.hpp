#pragma once
// Turns its object slowly about the vertical axis, with a gentle tilt (the shop's weapon
// displays).

#include "engine/core/component.hpp"

namespace game {

class TurnSlowly : public engine::Component {
 public:
  static constexpr float kTiltDegrees = 6.0f;  // the tilt's swing either way
  float degrees_per_second = 24.0f;

 protected:
  void late_update() override;
};

}  // namespace game
