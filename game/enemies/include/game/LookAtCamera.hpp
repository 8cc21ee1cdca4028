#pragma once

#include "engine/core/component.hpp"

// Keeps its object turned towards the main camera, mirrored on its local x axis so that a
// canvas on it reads the right way round.
class LookAtCamera : public engine::Component {
 protected:
  void start() override;
  void update() override;
};
