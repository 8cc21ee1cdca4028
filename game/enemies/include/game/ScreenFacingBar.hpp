#pragma once
// Keeps a world-space bar (a creature's health bar) parallel to the screen of the main camera,
// mirrored on its local x axis as `LookAtCamera` does, and at a size that reads near and far:
// up to `full_size_depth` in front of the camera it keeps its own world size, and further
// away it grows with the depth so that it keeps the size on screen it had there (a zoomed
// view counts as nearer). It rises as it grows, so that it stays above the head it belongs to.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

class ScreenFacingBar : public engine::Component {
 public:
  float full_size_depth = 10.0f;  // [Units: wu] at the default 60 degree view
  float max_growth = 8.0f;       // at most this many times its own size
  float half_height = 0.052f;    // [Units: wu] of the bar at its own size: the lift per unit of growth

  float growth() const { return growth_; }

 protected:
  void start() override;
  void late_update() override;

 private:
  glm::vec3 rest_position_{0.0f};
  float growth_ = 1.0f;
};
