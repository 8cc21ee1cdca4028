#pragma once
// Keeps a world-space bar (a creature's health bar) parallel to the screen of the main camera,
// mirrored on its local x axis as `LookAtCamera` does, and at a size that reads near and far:
// up to `full_size_depth` in front of the camera it keeps its own world size, and further
// away it grows with the depth so that it keeps the size on screen it had there (a zoomed
// view counts as nearer). It rises as it grows, so that it stays above the head it belongs to.
// A full bar, or one off the screen, is not drawn (its canvas is switched off) nor turned.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

class ScreenFacingBar : public engine::Component {
 public:
  float full_size_depth = 10.0f;       // [Units: wu] at the default 60 degree view
  float max_growth = 8.0f;             // at most this many times its own size
  float half_height = 0.052f;          // [Units: wu] of the bar at its own size: the lift per unit of growth
  float half_width = 0.4f;             // [Units: wu] of the bar at its own size
  engine::Handle<engine::Image> fill;  // what the bar shows; full, the bar is not drawn

  float growth() const { return growth_; }
  bool shown() const { return shown_; }

 protected:
  void start() override;
  void late_update() override;

 private:
  void show(bool shown);

  glm::vec3 rest_position_{0.0f};
  float growth_ = 1.0f;
  bool shown_ = true;
  engine::Handle<engine::Canvas> canvas_;  // on this object, taken before the first frame
};
