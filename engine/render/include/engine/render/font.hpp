#pragma once
// A baked bitmap font (printable ASCII) for the UI's texts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/result.hpp"

namespace engine {

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakedPixels = 72.0f;  // large titles stay sharp; smaller text is scaled down

  struct Glyph {
    glm::vec2 offset{0.0f};  // from the pen position to the quad's top left, at kBakedPixels
    glm::vec2 size{0.0f};
    glm::vec2 uv_min{0.0f};
    glm::vec2 uv_max{0.0f};
    float advance = 0.0f;
  };

  // Bakes the TrueType font file at `path`.
  static Result<Font> load(const std::string& path);

  const Glyph& glyph(char c) const;
  // Width of `text` at `pixel_size`.
  float measure(std::string_view text, float pixel_size) const;
  float ascent() const { return ascent_; }  // at kBakedPixels
  // The atlas as RGBA: white, with the glyph coverage in alpha.
  const std::vector<std::uint8_t>& atlas_rgba() const { return atlas_rgba_; }

 private:
  std::array<Glyph, 96> glyphs_{};
  float ascent_ = 0.0f;
  std::vector<std::uint8_t> atlas_rgba_;
};

}  // namespace engine
