/*
 * Writes an RGBA picture as a PNG, first row at the top, after checking that both sizes are
 * positive and the buffer holds width * height * 4 bytes.
 */
#include <stb/stb_image_write.h>

#include "engine/render_gl/renderer.hpp"

namespace engine {

Status write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4)) {
    return Error{"no picture to write to '" + path + "'"};
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    return Error{"cannot write the picture '" + path + "'"};
  }
  return Ok{};
}

}  // namespace engine
