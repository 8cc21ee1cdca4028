#pragma once
// Procedural surface textures: tileable RGBA pictures of the ground and building surfaces,
// generated on the CPU when first drawn and shared afterwards (the GL back end mipmaps them at
// upload). Their colours are the surface's own; a material's colour tints them.

#include "engine/render/material.hpp"

namespace engine {

enum class Surface { grass, dirt, sand, snow, concrete, brick, wood, metal, rust, clouds };

// The texture of `surface` (grounds 256 x 256, the others 128 x 128; clouds: a grey cover for
// the sky); one per surface,
// its pixels made when first drawn (Texture::ensure_pixels).
TexturePtr surface_texture(Surface surface);

}  // namespace engine
