/*
 * Bakes a TrueType file into a glyph table and an RGBA atlas with stb_truetype, then answers
 * lookups and width queries from that table. All metrics are kept at the baked pixel size, so
 * users scale them by their own size over kBakedPixels.
 */
#include "engine/ui/font.hpp"

#include <fstream>
#include <iterator>
#include <utility>

#include <stb/stb_truetype.h>

#include "engine/core/startup_timings.hpp"

namespace engine {

Font::Font(const Glyphs& glyphs, float ascent, int atlas_size, std::vector<std::uint8_t> atlas_rgba)
    : glyphs_(glyphs), ascent_(ascent), atlas_size_(atlas_size), atlas_rgba_(std::move(atlas_rgba)) {}

Result<Font> Font::load(const std::string& path) {
  const startup::Timed timed("font atlas");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{"cannot read the font '" + path + "' (install fonts-dejavu-core)"};
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize * kAtlasSize));
  std::array<stbtt_bakedchar, kGlyphCount> baked{};
  // stb returns a positive row count only when every glyph fitted; a negative result means some
  // did not, so a partly filled atlas is refused as well.
  if (stbtt_BakeFontBitmap(file.data(), 0, kBakedPixels, coverage.data(), kAtlasSize, kAtlasSize, 32, kGlyphCount,
                           baked.data()) <= 0) {
    return Error{"the font '" + path + "' could not be baked"};
  }
  Font font;
  font.atlas_size_ = kAtlasSize;
  stbtt_fontinfo info;
  // Baking yields no ascent, so it is read from the font's own metrics and scaled from font units
  // to pixels. If this fails the ascent stays 0.
  if (stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)) != 0) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font.ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedPixels);
  }
  for (int i = 0; i < kGlyphCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
    Glyph& g = font.glyphs_[static_cast<std::size_t>(i)];
    // Measured from the pen on the baseline with y downwards, so a glyph rising above the baseline
    // has a negative y offset.
    g.offset = {b.xoff, b.yoff};
    g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
    g.uv_min = {static_cast<float>(b.x0) / kAtlasSize, static_cast<float>(b.y0) / kAtlasSize};
    g.uv_max = {static_cast<float>(b.x1) / kAtlasSize, static_cast<float>(b.y1) / kAtlasSize};
    g.advance = b.xadvance;
  }
  font.atlas_rgba_.resize(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    font.atlas_rgba_[i * 4 + 0] = 255;
    font.atlas_rgba_[i * 4 + 1] = 255;
    font.atlas_rgba_[i * 4 + 2] = 255;
    font.atlas_rgba_[i * 4 + 3] = coverage[i];
  }
  return font;
}

const Font::Glyph& Font::glyph(char c) const {
  // The cast matters where char is signed: bytes above 127 must not turn negative. 'A' gives 33; a
  // newline gives -22 and becomes '?', as does each byte of a multi-byte UTF-8 character.
  const int index = static_cast<unsigned char>(c) - 32;
  return glyphs_[static_cast<std::size_t>(index >= 0 && index < kGlyphCount ? index : '?' - 32)];
}

// Adds up the same advances draw_text() moves its pen by, so aligned lines end where they should.
// Advances totalling 144 measure 72 at pixel size 36.
float Font::measure(std::string_view text, float pixel_size) const {
  float width = 0.0f;
  for (char c : text) width += glyph(c).advance;
  return width * pixel_size / kBakedPixels;
}

}  // namespace engine
