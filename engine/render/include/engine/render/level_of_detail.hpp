#pragma once
// Levels of detail: a shape small on screen is drawn from a coarser copy of its mesh
// (Mesh::coarser). The choice goes by the size it shows at, so a scope's zoom (a narrower
// field of view) brings back the near detail, and it holds a margin before stepping back
// finer, so that a shape at the boundary does not flicker between two levels.

#include <array>

namespace engine {

struct LodSettings {
  // A shape steps one level coarser below each of these screen sizes (see screen_size()):
  // level 1 below the first, level 2 below the second. [Limit: > 0, decreasing]
  std::array<float, 2> coarser_below{0.04f, 0.016f};
  // It steps back finer only once it shows this fraction above the boundary. [Limit: >= 0]
  float hysteresis = 0.15f;
};

// How big a sphere of `radius` at `distance` from the eye looks: its radius as a fraction of
// half the view's height (at 720 pixels, 0.04 is about 14 pixels). `tan_half_fov` is the
// tangent of half the vertical field of view. A sphere around the eye is as big as it gets.
float screen_size(float radius, float distance, float tan_half_fov);

// The level to draw at (0 the mesh itself .. `coarsest`), given its screen size and the
// level it was drawn at last.
int choose_level_of_detail(float size, int current, int coarsest, const LodSettings& settings = {});

}  // namespace engine
