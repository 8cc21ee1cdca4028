#pragma once
// Procedural surface textures: tileable RGBA pictures of the ground and building surfaces,
// generated on the CPU when first drawn and shared afterwards (the GL back end mipmaps them at
// upload). Their colours are the surface's own; a material's colour tints them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/material.hpp"

namespace engine {

enum class Surface { grass, dirt, sand, snow, concrete, brick, wood, metal, rust, clouds };

// The texture of `surface` (grounds 256 x 256, the others 128 x 128; clouds: a grey cover for
// the sky); one per surface,
// its pixels made when first drawn (Texture::ensure_pixels), or before on another thread
// (Texture::prepare_pixels), and kept in the engine's data folder.
TexturePtr surface_texture(Surface surface);

// The pixels of `surface` (surface_size() a side, RGBA): read back from `folder` when a whole
// file made by this version of the generator is kept there, else made and kept there (a
// folder that cannot be written only logs a warning). Empty `folder`: made, kept nowhere.
// Any thread.
std::vector<std::uint8_t> surface_pixels(Surface surface, const std::string& folder);
int surface_size(Surface surface);
// The key its pixels are kept under (texture_store).
std::uint64_t surface_key(Surface surface);

}  // namespace engine
