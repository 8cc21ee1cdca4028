// Draws the game's icon from a few shapes: a dark tile, two rings (the waves), the four
// arms of a crosshair and a red dot. The same table of shapes gives the scalable SVG and
// the PNG sizes, so the two never drift apart. The PNGs are drawn from signed distances,
// which gives one pixel of anti-aliasing at every size.
//
//   make_icons OUT_DIR NAME [PIXELS...]
// writes OUT_DIR/{48x48,128x128,256x256}/apps/NAME.png and OUT_DIR/scalable/apps/NAME.svg;
// with PIXELS (the web page's 192 and 512), those sizes instead of the three.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

constexpr float kViewBox = 256.0f;  // the shapes' units: the icon is kViewBox wide and high
constexpr std::array kPixelSizes{48, 128, 256};

struct Colour {
  std::uint8_t r, g, b;
};

// A filled square tile with rounded corners.
struct Tile {
  float x, y, size, corner;
};
// A circle outline.
struct Ring {
  float cx, cy, radius, width;
};
// A straight stroke with round ends.
struct Stroke {
  float x1, y1, x2, y2, width;
};
// A filled circle.
struct Disc {
  float cx, cy, radius;
};

struct Shape {
  std::variant<Tile, Ring, Stroke, Disc> form;
  Colour colour;
};

constexpr Colour kTileColour{0x1d, 0x2b, 0x3a};
constexpr Colour kWaveColour{0xff, 0xb0, 0x2e};
constexpr Colour kCrossColour{0xf2, 0xf5, 0xf7};
constexpr Colour kDotColour{0xe5, 0x48, 0x4d};

// Painted in this order, each over the ones before.
const std::vector<Shape> kIcon{
    {Tile{16, 16, 224, 48}, kTileColour},           {Ring{128, 128, 88, 14}, kWaveColour},
    {Ring{128, 128, 56, 10}, kWaveColour},          {Stroke{128, 34, 128, 84, 14}, kCrossColour},
    {Stroke{128, 172, 128, 222, 14}, kCrossColour}, {Stroke{34, 128, 84, 128, 14}, kCrossColour},
    {Stroke{172, 128, 222, 128, 14}, kCrossColour}, {Disc{128, 128, 12}, kDotColour},
};

// Signed distance in view-box units from (x, y) to each shape's edge: negative inside.
float distance(const Tile& t, float x, float y) {
  const float half = t.size / 2;
  const float qx = std::abs(x - (t.x + half)) - (half - t.corner);
  const float qy = std::abs(y - (t.y + half)) - (half - t.corner);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - t.corner;
}
float distance(const Ring& r, float x, float y) { return std::abs(std::hypot(x - r.cx, y - r.cy) - r.radius) - r.width / 2; }
float distance(const Stroke& s, float x, float y) {
  const float dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const float along = std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - (s.x1 + along * dx), y - (s.y1 + along * dy)) - s.width / 2;
}
float distance(const Disc& d, float x, float y) { return std::hypot(x - d.cx, y - d.cy) - d.radius; }

// Straight RGBA, rows from the top.
std::vector<std::uint8_t> rasterise(int pixels) {
  std::vector<float> rgba(static_cast<std::size_t>(pixels * pixels) * 4, 0.0f);
  const float units_per_pixel = kViewBox / static_cast<float>(pixels);
  for (const Shape& shape : kIcon) {
    const float colour[3] = {shape.colour.r / 255.0f, shape.colour.g / 255.0f, shape.colour.b / 255.0f};
    for (int py = 0; py < pixels; ++py) {
      for (int px = 0; px < pixels; ++px) {
        const float x = (static_cast<float>(px) + 0.5f) * units_per_pixel;
        const float y = (static_cast<float>(py) + 0.5f) * units_per_pixel;
        const float d = std::visit([&](const auto& form) { return distance(form, x, y); }, shape.form);
        const float cover = std::clamp(0.5f - d / units_per_pixel, 0.0f, 1.0f);
        if (cover <= 0.0f) continue;
        // "Over" compositing on premultiplied values.
        float* p = &rgba[static_cast<std::size_t>(py * pixels + px) * 4];
        for (int c = 0; c < 3; ++c) p[c] = colour[c] * cover + p[c] * (1.0f - cover);
        p[3] = cover + p[3] * (1.0f - cover);
      }
    }
  }
  std::vector<std::uint8_t> out(rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const float alpha = rgba[i + 3];
    for (int c = 0; c < 3; ++c) {
      const float straight = alpha > 0.0f ? rgba[i + c] / alpha : 0.0f;
      out[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
    }
    out[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
  }
  return out;
}

std::string hex(Colour c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    s += kDigits[v >> 4];
    s += kDigits[v & 0xf];
  }
  return s;
}

// Shortest form of a length: "16", "12.5".
std::string num(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string svg_element(const Tile& t, Colour c) {
  return "<rect x=\"" + num(t.x) + "\" y=\"" + num(t.y) + "\" width=\"" + num(t.size) + "\" height=\"" + num(t.size) +
         "\" rx=\"" + num(t.corner) + "\" fill=\"" + hex(c) + "\"/>";
}
std::string svg_element(const Ring& r, Colour c) {
  return "<circle cx=\"" + num(r.cx) + "\" cy=\"" + num(r.cy) + "\" r=\"" + num(r.radius) + "\" fill=\"none\" stroke=\"" +
         hex(c) + "\" stroke-width=\"" + num(r.width) + "\"/>";
}
std::string svg_element(const Stroke& s, Colour c) {
  return "<line x1=\"" + num(s.x1) + "\" y1=\"" + num(s.y1) + "\" x2=\"" + num(s.x2) + "\" y2=\"" + num(s.y2) +
         "\" stroke=\"" + hex(c) + "\" stroke-width=\"" + num(s.width) + "\" stroke-linecap=\"round\"/>";
}
std::string svg_element(const Disc& d, Colour c) {
  return "<circle cx=\"" + num(d.cx) + "\" cy=\"" + num(d.cy) + "\" r=\"" + num(d.radius) + "\" fill=\"" + hex(c) + "\"/>";
}

std::string svg() {
  const std::string size = std::to_string(static_cast<int>(kViewBox));
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
  for (const Shape& shape : kIcon) {
    text += "  " + std::visit([&](const auto& form) { return svg_element(form, shape.colour); }, shape.form) + "\n";
  }
  return text + "</svg>\n";
}

bool write_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_icons OUT_DIR NAME [PIXELS...]\n";
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  const std::string name = argv[2];
  std::vector<int> sizes(kPixelSizes.begin(), kPixelSizes.end());
  if (argc > 3) sizes.clear();
  for (int i = 3; i < argc; ++i) {
    const std::string_view text = argv[i];
    int pixels = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pixels);
    if (error != std::errc{} || end != text.data() + text.size() || pixels < 16 || pixels > 1024) {
      std::cerr << "make_icons: '" << argv[i] << "' is no icon size (16 to 1024 pixels)\n";
      return 2;
    }
    sizes.push_back(pixels);
  }
  std::error_code ec;
  for (int pixels : sizes) {
    const auto dir = out_dir / (std::to_string(pixels) + "x" + std::to_string(pixels)) / "apps";
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / (name + ".png");
    const auto rgba = rasterise(pixels);
    if (stbi_write_png(file.c_str(), pixels, pixels, 4, rgba.data(), pixels * 4) == 0) {
      std::cerr << "make_icons: cannot write '" << file.string() << "'\n";
      return 1;
    }
  }
  const auto dir = out_dir / "scalable" / "apps";
  std::filesystem::create_directories(dir, ec);
  if (!write_text(dir / (name + ".svg"), svg())) {
    std::cerr << "make_icons: cannot write '" << (dir / (name + ".svg")).string() << "'\n";
    return 1;
  }
  return 0;
}
