#pragma once
// Procedural textures kept in a folder, so that a texture is made once and read back from
// then on. A kept texture is found by a key: a hash of what made it (its name, size and the
// version of its generator), so a changed generator or size makes it anew. The file carries
// the key and a checksum of its pixels: a file that is short, corrupt, of another key or of
// another format is ignored (and replaced by the next save), never trusted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace engine::texture_store {

// The key of the texture `name` of `width` x `height` made by version `version` of its generator.
std::uint64_t key_of(std::string_view name, int width, int height, std::uint32_t version);
// The file in `folder` that keeps the texture with this key.
std::string file_for(const std::string& folder, std::uint64_t key);
// The kept RGBA pixels (width x height x 4 bytes) with this key, or nothing when there are
// none usable.
std::optional<std::vector<std::uint8_t>> load(const std::string& folder, std::uint64_t key, int width, int height);
// Keeps `rgba` under `key` (the folder is made when missing); replaces the file at once, so
// that a crash leaves the old file or the new one, never half of one.
Status save(const std::string& folder, std::uint64_t key, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::texture_store
