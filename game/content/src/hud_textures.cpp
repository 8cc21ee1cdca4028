#include "hud_textures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game::hud_textures {
namespace {

// A texture of `w` x `h` whose every pixel is white with the alpha `alpha(u, v)` (u, v from 0
// to 1 across it), and its colour `rgb`.
engine::TexturePtr paint_rgba(int w, int h, const std::function<glm::vec4(float, float)>& colour) {
  auto t = std::make_shared<engine::Texture>();
  t->width = w;
  t->height = h;
  t->tiles = false;  // a glow at one edge must not show at the opposite one
  t->rgba.resize(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      auto* px = &t->rgba[static_cast<std::size_t>((y * w + x) * 4)];
      const glm::vec4 c = glm::clamp(colour(u, v), glm::vec4(0.0f), glm::vec4(1.0f));
      for (int i = 0; i < 4; ++i) px[i] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
    }
  }
  t->version = 1;
  return t;
}

engine::TexturePtr paint(int w, int h, glm::vec3 rgb, const std::function<float(float, float)>& alpha) {
  return paint_rgba(w, h, [&](float u, float v) { return glm::vec4(rgb, alpha(u, v)); });
}

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

constexpr glm::vec3 kBlood{0.85f, 0.04f, 0.03f};

}  // namespace

engine::TexturePtr edge_glow(int side) {
  const bool across = side >= 2;  // left and right fade along u
  return paint(across ? 64 : 8, across ? 8 : 64, kBlood, [side](float u, float v) {
    const float in = side == 0 ? v : side == 1 ? 1.0f - v : side == 2 ? u : 1.0f - u;  // 0 at the edge
    const float along = side >= 2 ? v : u;
    const float ends = smooth(0.0f, 0.25f, along) * smooth(0.0f, 0.25f, 1.0f - along);  // soft ends too
    return (1.0f - smooth(0.0f, 1.0f, in)) * ends;
  });
}

engine::TexturePtr vignette() {
  return paint(96, 54, kBlood, [](float u, float v) {
    const float dx = (u - 0.5f) * 2.0f;
    const float dy = (v - 0.5f) * 2.0f;
    return 0.7f * smooth(0.6f, 1.4f, std::sqrt(dx * dx + dy * dy));
  });
}

std::vector<engine::TexturePtr> arrows(int count) {
  std::vector<engine::TexturePtr> out;
  for (int k = 0; k < count; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(count);
    const float s = std::sin(a);
    const float c = std::cos(a);
    out.push_back(paint_rgba(64, 64, [s, c](float u, float v) {
      // Into the arrow's own frame: `ahead` along where it points (screen up is -v).
      const float x = (u - 0.5f) * 2.0f;
      const float y = (0.5f - v) * 2.0f;
      const float ahead = x * s + y * c;
      const float side = std::abs(x * c - y * s);
      // An arrowhead, tip ahead, its back notched; how far inside it a point is.
      const float half_width = (0.8f - ahead) / 1.3f * 0.62f;
      const float back = -0.5f + 0.38f * std::max(0.0f, 1.0f - side / 0.62f);
      const float inside = std::min({half_width - side, 0.8f - ahead, ahead - back});
      // Bright red within, a dark rim round it, so that it reads on red and on sky alike.
      const float body = smooth(-0.02f, 0.02f, inside - 0.09f);
      const float rim = smooth(-0.03f, 0.03f, inside);
      return glm::vec4(glm::mix(glm::vec3(0.12f, 0.0f, 0.0f), glm::vec3(1.0f, 0.22f, 0.14f), body), rim);
    }));
  }
  return out;
}

engine::TexturePtr ring() {
  return paint(96, 96, {1.0f, 0.85f, 0.35f}, [](float u, float v) {
    const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
    return 1.0f - smooth(0.0f, 0.08f, std::abs(r - 0.86f));
  });
}

engine::TexturePtr star() {
  return paint(96, 96, {1.0f, 1.0f, 1.0f}, [](float u, float v) {
    const float x = (u - 0.5f) * 2.0f;
    const float y = (0.5f - v) * 2.0f;
    const float r = std::sqrt(x * x + y * y);
    // The outline's radius at this angle: out to the points, in to the notches between them.
    const float a = std::atan2(x, y);  // 0 straight up
    const float sector = 6.2831853f / 5.0f;
    const float f = std::abs(std::fmod(a + 6.2831853f + sector * 0.5f, sector) - sector * 0.5f) / (sector * 0.5f);
    const float outer = 0.95f;
    const float inner = 0.42f;
    // Straight edges between a point and a notch: interpolate the reciprocal, not the radius.
    const float edge = 1.0f / ((1.0f - f) / outer + f / inner);
    return 1.0f - smooth(-0.03f, 0.03f, r - edge);
  });
}

}  // namespace game::hud_textures
