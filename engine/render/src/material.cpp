/*
 * Builds a square RGBA checker on the CPU, converting both colours to bytes once and then copying
 * one of them into each pixel.
 */
#include "engine/render/material.hpp"

#include <algorithm>
#include <array>

namespace engine {

TexturePtr checker_texture(int size, int cells, glm::vec4 a, glm::vec4 b) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = std::max(1, size);
  t->rgba.resize(static_cast<std::size_t>(t->width * t->height * 4));
  auto bytes = [](const glm::vec4& c) {
    std::array<std::uint8_t, 4> out{};
    for (int k = 0; k < 4; ++k)
      out[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    return out;
  };
  const std::array<std::uint8_t, 4> colours[2] = {bytes(a), bytes(b)};
  // Whole pixels per square, at least one. The division rounds down, so size 10 with 4 cells gives
  // 2-pixel squares, five to a side.
  const int cell = std::max(1, t->width / std::max(1, cells));
  std::uint8_t* px = t->rgba.data();
  for (int y = 0; y < t->height; ++y) {
    for (int x = 0; x < t->width; ++x, px += 4) {
      const auto& c = colours[((x / cell + y / cell) % 2 == 0) ? 0 : 1];
      std::copy(c.begin(), c.end(), px);
    }
  }
  t->version = 1;
  return t;
}

}  // namespace engine
