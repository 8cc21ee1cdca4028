#pragma once
// A baked bitmap font (printable ASCII) for the UI's texts: glyph metrics and an RGBA atlas,
// built on the CPU. The GL back end only uploads the atlas; the UI's draw lists refer to it.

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
  static constexpr int kAtlasSize = 1024;       // what load() bakes into [Units: px]
  static constexpr float kBakedPixels = 72.0f;  // large titles stay sharp; smaller text is scaled down
  static constexpr int kGlyphCount = 96;        // ' ' (32) to DEL (127)

  struct Glyph {
    glm::vec2 offset{0.0f};  // from the pen position to the quad's top left, at kBakedPixels
    glm::vec2 size{0.0f};
    glm::vec2 uv_min{0.0f};
    glm::vec2 uv_max{0.0f};
    float advance = 0.0f;
  };
  using Glyphs = std::array<Glyph, kGlyphCount>;

  // An empty font: every glyph has no size and no advance.
  Font() = default;
  // A font from its glyph table (index 0 is ' '), ascent at kBakedPixels, and an atlas of
  // `atlas_size` x `atlas_size` RGBA pixels (tests build small ones by hand).
  Font(const Glyphs& glyphs, float ascent, int atlas_size, std::vector<std::uint8_t> atlas_rgba);

  // Bakes the TrueType font file at `path` into a kAtlasSize atlas.
  static Result<Font> load(const std::string& path);

  // The glyph of `c`; characters outside printable ASCII show as '?'.
  const Glyph& glyph(char c) const;
  // Width of `text` at `pixel_size`.
  float measure(std::string_view text, float pixel_size) const;
  float ascent() const { return ascent_; }  // at kBakedPixels
  // The atlas as RGBA: white, with the glyph coverage in alpha; atlas_size() pixels square.
  const std::vector<std::uint8_t>& atlas_rgba() const { return atlas_rgba_; }
  int atlas_size() const { return atlas_size_; }

 private:
  Glyphs glyphs_{};
  float ascent_ = 0.0f;
  int atlas_size_ = 0;
  std::vector<std::uint8_t> atlas_rgba_;
};

}  // namespace engine
