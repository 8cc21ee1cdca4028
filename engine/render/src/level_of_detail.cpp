#include "engine/render/level_of_detail.hpp"

#include <algorithm>
#include <limits>

namespace engine {

float screen_size(float radius, float distance, float tan_half_fov, float pixels_high) {
  const float reach = distance * tan_half_fov;  // half the view's height at that distance [Units: wu]
  if (distance <= radius || reach <= 0.0f) return std::numeric_limits<float>::max();
  return radius / reach * pixels_high * 0.5f;
}

int choose_level_of_detail(float size, int current, int coarsest, const LodSettings& settings) {
  const auto& below = settings.coarser_below;
  const int deepest = std::min(coarsest, static_cast<int>(below.size()));
  int level = std::clamp(current, 0, std::max(deepest, 0));
  const auto at = [&](int i) { return below[static_cast<std::size_t>(i)]; };
  // Coarser as soon as it falls below a boundary; finer only once clear above it.
  while (level < deepest && size < at(level)) ++level;
  while (level > 0 && size > at(level - 1) * (1.0f + settings.hysteresis)) --level;
  return level;
}

}  // namespace engine
