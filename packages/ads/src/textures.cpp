// The pictures of simulated native ads: small generated RGBA images, so that a panel shows
// something an eye can tell apart (icon, main image, ad-choices logo) without asset files.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core.hpp"

namespace ads::detail {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

Rgb hue(std::uint32_t seed, float shift) {
  const float h = std::fmod(static_cast<float>(seed % 360u) / 360.0f + shift, 1.0f) * 6.0f;
  const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  float r = 0, g = 0, b = 0;
  if (h < 1) r = 1, g = x;
  else if (h < 2) r = x, g = 1;
  else if (h < 3) g = 1, b = x;
  else if (h < 4) g = x, b = 1;
  else if (h < 5) r = x, b = 1;
  else r = 1, b = x;
  auto channel = [](float v) { return static_cast<std::uint8_t>(60 + v * 180); };
  return {channel(r), channel(g), channel(b)};
}

Texture blank(int width, int height) {
  Texture texture;
  texture.width = width;
  texture.height = height;
  texture.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
  return texture;
}

void put(Texture& t, int x, int y, Rgb c, std::uint8_t a = 255) {
  std::uint8_t* p = &t.rgba[static_cast<std::size_t>((y * t.width + x) * 4)];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
}

}  // namespace

Texture make_icon_texture(std::uint32_t seed) {
  // A rounded square in the advertiser's colour with a white diamond.
  constexpr int kSize = 64;
  Texture t = blank(kSize, kSize);
  const Rgb base = hue(seed, 0.0f);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = std::max(std::fabs(x - 31.5f) - 22.0f, 0.0f);
      const float dy = std::max(std::fabs(y - 31.5f) - 22.0f, 0.0f);
      if (dx * dx + dy * dy > 100.0f) continue;  // outside the rounded corners: transparent
      const bool diamond = std::fabs(x - 31.5f) + std::fabs(y - 31.5f) < 16.0f;
      put(t, x, y, diamond ? Rgb{250, 250, 250} : base);
    }
  return t;
}

Texture make_ad_choices_texture() {
  // A small blue triangle on white: the mark that says "this is an ad".
  constexpr int kSize = 20;
  Texture t = blank(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool triangle = x >= 4 && x <= 15 && std::abs(y - 10) <= (15 - x) / 2 + 1;
      put(t, x, y, triangle ? Rgb{30, 110, 220} : Rgb{245, 245, 245});
    }
  return t;
}

Texture make_image_texture(std::uint32_t seed, int index) {
  // A landscape gradient between two colours of the advertiser, with diagonal stripes.
  constexpr int kWidth = 320;
  constexpr int kHeight = 180;
  Texture t = blank(kWidth, kHeight);
  const Rgb top = hue(seed, 0.1f * static_cast<float>(index));
  const Rgb bottom = hue(seed, 0.45f + 0.1f * static_cast<float>(index));
  for (int y = 0; y < kHeight; ++y) {
    const float f = static_cast<float>(y) / (kHeight - 1);
    for (int x = 0; x < kWidth; ++x) {
      const bool stripe = ((x + y) / 24) % 2 == 0;
      const float shade = stripe ? 1.0f : 0.85f;
      auto mix = [&](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a + (b - a) * f) * shade); };
      put(t, x, y, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
  }
  return t;
}

}  // namespace ads::detail
