#pragma once
// Materials: a colour, an optional texture, and how the surface takes light. A material is
// shared by the renderers that use it; changing its colour (a scope fading in) shows on all.

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/texture.hpp"

namespace engine {

struct Material {
  glm::vec4 color{1.0f};
  TexturePtr texture;        // optional: multiplied by the colour
  bool unlit = false;        // ignores lights and fog (muzzle flashes, scope overlays)
  bool transparent = false;  // blended, drawn after the opaque surfaces (so is any colour with alpha < 1)
  float emission = 0.0f;     // adds colour * emission regardless of light
  // Above 0: a pale light along the silhouette, where the surface turns away from the eye, so
  // that a figure stands out from what is behind it (the creatures).
  float rim = 0.0f;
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
