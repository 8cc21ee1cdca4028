#pragma once
// Materials: a colour, an optional texture, and how the surface takes light. A material is
// shared by the renderers that use it; changing its colour (a scope fading in) shows on all.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// RGBA8 pixels, rows from the top. Bump `version` after changing the pixels.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;
  // A procedural texture may leave its pixels to be made when first drawn (only the level
  // being played pays for its surfaces): this makes them, once.
  std::function<void(Texture&)> make_pixels;

  // Makes the pixels now if they are still to be made. Main thread.
  void ensure_pixels() {
    if (!make_pixels) return;
    auto make = std::move(make_pixels);
    make_pixels = nullptr;
    make(*this);
  }
};

using TexturePtr = std::shared_ptr<Texture>;

struct Material {
  glm::vec4 color{1.0f};
  TexturePtr texture;        // optional: multiplied by the colour
  bool unlit = false;        // ignores lights and fog (muzzle flashes, scope overlays)
  bool transparent = false;  // blended, drawn after the opaque surfaces (so is any colour with alpha < 1)
  float emission = 0.0f;     // adds colour * emission regardless of light
  // Above 0: the texture is laid in world space, this many repeats per world unit, on the
  // plane the surface faces most (level geometry of any size keeps one texel density).
  float world_uv = 0.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr make_material(glm::vec4 color, bool unlit = false) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->unlit = unlit;
  m->transparent = color.a < 1.0f;
  return m;
}

// A procedural texture: two colours in a checker of `cells` squares per side.
TexturePtr checker_texture(int size, int cells, glm::vec4 a, glm::vec4 b);

}  // namespace engine
