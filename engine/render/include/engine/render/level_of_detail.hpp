#pragma once
// Levels of detail: a shape small on screen is drawn from a coarser copy of its mesh
// (Mesh::coarser). The choice goes by the size it shows at, so a scope's zoom (a narrower
// field of view) brings back the near detail, and it holds a margin before stepping back
// finer, so that a shape at the boundary does not flicker between two levels.

#include <array>

namespace engine {

struct LodSettings {
  // A shape steps one level coarser below each of these screen sizes (see screen_size()):
  // level 1 below the first, level 2 below the second. The round meshes' copies differ from
  // the full shape by under half a pixel there. [Units: pixels] [Limit: > 0, decreasing]
  std::array<float, 2> coarser_below{7.0f, 3.5f};
  // It steps back finer only once it shows this fraction above the boundary. [Limit: >= 0]
  float hysteresis = 0.15f;
};

// How big a sphere of `radius` at `distance` from the eye looks: its radius in pixels of a
// picture `pixels_high` tall, seen through a vertical field of view whose half has the tangent
// `tan_half_fov`. A picture drawn at a reduced resolution has fewer pixels, so it goes
// coarser sooner. A sphere around the eye is as big as it gets.
float screen_size(float radius, float distance, float tan_half_fov, float pixels_high);

// The level to draw at (0 the mesh itself .. `coarsest`), given its screen size and the
// level it was drawn at last.
int choose_level_of_detail(float size, int current, int coarsest, const LodSettings& settings = {});

}  // namespace engine
