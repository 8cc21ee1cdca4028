#include "engine/render/material.hpp"

#include <algorithm>

namespace engine {

TexturePtr checker_texture(int size, int cells, glm::vec4 a, glm::vec4 b) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = std::max(1, size);
  t->rgba.resize(static_cast<std::size_t>(t->width * t->height * 4));
  const int cell = std::max(1, t->width / std::max(1, cells));
  for (int y = 0; y < t->height; ++y) {
    for (int x = 0; x < t->width; ++x) {
      const glm::vec4& c = ((x / cell + y / cell) % 2 == 0) ? a : b;
      for (int k = 0; k < 4; ++k) {
        t->rgba[static_cast<std::size_t>((y * t->width + x) * 4 + k)] =
            static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
      }
    }
  }
  t->version = 1;
  return t;
}

}  // namespace engine
