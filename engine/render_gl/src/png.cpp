/*
 * Writes RGBA pixels to an image file through stb, choosing JPEG or PNG by the path's extension.
 */
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>

#include "engine/render_gl/renderer.hpp"

namespace engine {

Status write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Four bytes per pixel, so 2 x 2 needs 16. More than that is accepted and the rest ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4)) {
    return Error{"no picture to write to '" + path + "'"};
  }
  // The last argument is the row stride in bytes, rows being packed without gaps; stb returns 0 on
  // failure.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    return Error{"cannot write the picture '" + path + "'"};
  }
  return Ok{};
}

namespace {

// Compares what follows the last dot, ignoring case: "a.JPG" is a JPEG, "a" and "a.jpg.png" are
// not.
bool names_jpeg(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "jpg" || extension == "jpeg";
}

}  // namespace

// Any extension other than jpg or jpeg, or none, gets PNG data.
Status write_picture(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!names_jpeg(path)) return write_png(path, width, height, rgba);
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width * height * 4)) {
    return Error{"no picture to write to '" + path + "'"};
  }
  // A JPEG has no alpha channel; the frame is opaque anyway.
  constexpr int kJpegQuality = 90;
  if (stbi_write_jpg(path.c_str(), width, height, 4, rgba.data(), kJpegQuality) == 0) {
    return Error{"cannot write the picture '" + path + "'"};
  }
  return Ok{};
}

}  // namespace engine
