/*
 * Turns the scene's canvases into draw lists. build() sorts the enabled canvases into screen and
 * world-space sets, draw_widgets() starts a recursive walk at each canvas's object, and the walk
 * appends an object's widgets before those of its children. A back end draws the commands in
 * order, so this append order is the painting order: a child covers its parent. Each widget helper
 * sets the texture before adding geometry, because the list keeps the last one set. Positions stay
 * in canvas units; the scale or matrices stored beside each list take them further.
 */
#include "engine/ui/canvas_draw.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {
namespace {

void draw_image(DrawList& out, const Image& image, const Rect& r, glm::vec4 tint) {
  out.set_texture(DrawTexture::of(image.texture));
  const glm::vec4 color = image.color * tint;
  const float f = image.fill_amount();
  switch (image.fill) {
    case Image::Fill::none: out.add_rect(r, color); break;
    case Image::Fill::horizontal:
      // The quad and its uv are cut by the same fraction, so the picture is uncovered rather than
      // squeezed: at f = 0.25 a 200 wide rect gives a 50 wide quad sampling u from 0 to 0.25.
      if (f > 0.0f) out.add_rect(Rect{r.min, {r.min.x + r.size().x * f, r.max.y}}, color, {0, 0}, {f, 1});
      break;
    case Image::Fill::vertical:
      // Fills from the bottom. With y downwards the top edge is the one that moves, and v starts
      // at 1 - f to match.
      if (f > 0.0f) out.add_rect(Rect{{r.min.x, r.max.y - r.size().y * f}, r.max}, color, {0, 1 - f}, {1, 1});
      break;
    case Image::Fill::radial: {
      // Clockwise from the top, as a fan of thin triangles.
      if (f <= 0.0f) break;
      const glm::vec2 c = r.center();
      const glm::vec2 half = r.size() * 0.5f;
      // A full turn takes 48 steps, so a triangle spans at most 7.5 degrees; f = 0.5 gives 24 of
      // them.
      const int steps = std::max(1, static_cast<int>(std::ceil(f * 48.0f)));
      // A point on the ellipse inscribed in the rect, t in turns: 0 is the top middle, 0.25 the
      // right. The rect's corners therefore stay empty even at f = 1.
      auto at = [&](float t) {
        const float a = t * 2.0f * 3.14159265f;
        return glm::vec2(c.x + std::sin(a) * half.x, c.y - std::cos(a) * half.y);
      };
      // The uv comes from the place in the rect, so the texture stands still while the fan opens.
      auto vertex = [&](glm::vec2 q) { return DrawVertex{{q, 0.0f}, (q - r.min) / r.size(), color}; };
      for (int i = 0; i < steps; ++i) {
        const glm::vec2 p0 = at(f * static_cast<float>(i) / static_cast<float>(steps));
        const glm::vec2 p1 = at(f * static_cast<float>(i + 1) / static_cast<float>(steps));
        out.add_triangle(vertex(c), vertex(p0), vertex(p1));
      }
      break;
    }
  }
}

void draw_slider(DrawList& out, const Slider& slider, const Rect& r) {
  out.set_texture(DrawTexture::white());
  const float h = r.size().y;
  const Rect track{{r.min.x, r.center().y - h * 0.2f}, {r.max.x, r.center().y + h * 0.2f}};
  out.add_rect(track, slider.track_color);
  const float x = r.min.x + r.size().x * std::clamp(slider.normalized(), 0.0f, 1.0f);
  out.add_rect(Rect{track.min, {x, track.max.y}}, slider.fill_color);
  // The knob at the value, kept whole inside the track at either end.
  const float half = h * 0.35f;
  // The inner max keeps the upper bound from falling below the lower one on a slider narrower than
  // its knob, which std::clamp does not allow. For a 200 by 40 rect at x = 0, half is 14 and the
  // knob's centre stays within 14..186.
  const float knob = std::clamp(x, r.min.x + half, std::max(r.min.x + half, r.max.x - half));
  out.add_rect(Rect{{knob - half, r.min.y}, {knob + half, r.max.y}}, glm::vec4(0.95f, 0.95f, 0.95f, 1.0f));
}

// An inactive object ends the walk for its whole subtree. One without a RectTransform draws
// nothing itself, but its children are still visited.
void draw_tree(DrawList& out, const Font& font, const Object& o) {
  if (!o.active_in_hierarchy()) return;
  const RectTransform* rt = o.get<RectTransform>();
  bool clipped = false;
  if (rt != nullptr) {
    const Rect r = rt->rect();
    const Button* button = o.get<Button>();
    // The button's tint reaches the image alone; a slider or text on the same object keeps its own
    // colours.
    const glm::vec4 tint = button != nullptr ? button->tint() : glm::vec4(1.0f);
    if (const Image* image = o.get<Image>(); image != nullptr && image->enabled()) draw_image(out, *image, r, tint);
    if (const Slider* slider = o.get<Slider>(); slider != nullptr && slider->enabled()) draw_slider(out, *slider, r);
    if (const Text* text = o.get<Text>(); text != nullptr && text->enabled()) draw_text(out, font, *text, r);
    if (const RectMask* mask = o.get<RectMask>(); mask != nullptr && mask->enabled()) {
      out.push_clip(r);
      clipped = true;
    }
  }
  for (std::size_t i = 0; i < o.child_count(); ++i) draw_tree(out, font, o.child(i));
  // Must match the push above, or the siblings drawn next would inherit this mask.
  if (clipped) out.pop_clip();
}

}  // namespace

void draw_text(DrawList& out, const Font& font, const Text& text, const Rect& r) {
  if (text.text.empty()) return;
  out.set_texture(DrawTexture::font_atlas());
  const float scale = text.font_size / Font::kBakedPixels;
  std::vector<std::string_view> lines;
  std::string_view rest = text.text;
  // The piece after the last newline is pushed too, even when empty: "a\n" counts as two lines and
  // is centred as such.
  while (true) {
    const auto nl = rest.find('\n');
    lines.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  const float line_height = text.font_size * 1.2f;
  // y is the baseline of the first line: the top of the centred block, plus half the spare line
  // spacing, plus the ascent. At font size 32 a line takes 38.4, so two lines start 38.4 above the
  // centre and the spare half is 3.2.
  float y = r.center().y - line_height * static_cast<float>(lines.size()) * 0.5f + font.ascent() * scale +
            (line_height - text.font_size) * 0.5f;
  for (std::string_view line : lines) {
    const float w = font.measure(line, text.font_size);
    float x = text.align == Text::Align::left    ? r.min.x
              : text.align == Text::Align::right ? r.max.x - w
                                                 : r.center().x - w * 0.5f;
    for (char ch : line) {
      const Font::Glyph& g = font.glyph(ch);
      const glm::vec2 top_left(x + g.offset.x * scale, y + g.offset.y * scale);
      // A space has no quad, only an advance.
      if (g.size.x > 0.0f && g.size.y > 0.0f) {
        out.add_rect(Rect{top_left, top_left + g.size * scale}, text.color, g.uv_min, g.uv_max);
      }
      x += g.advance * scale;
    }
    y += line_height;
  }
}

void draw_widgets(const Canvas& canvas, const Font& font, DrawList& out) { draw_tree(out, font, canvas.object()); }

void UiDrawData::build(Scene& scene, const Font& font) {
  std::vector<Canvas*> screens;
  std::vector<Canvas*> worlds;
  for (Canvas* c : scene.find_all<Canvas>()) {
    if (!c->enabled()) continue;
    (c->world_space ? worlds : screens).push_back(c);
  }
  // Stable, so canvases with equal sort_order keep the order find_all gave them.
  std::stable_sort(screens.begin(), screens.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  screen_.resize(screens.size());
  for (std::size_t i = 0; i < screens.size(); ++i) {
    CanvasDrawList& d = screen_[i];
    // Entries are reused by position and may still hold another canvas's geometry from the build
    // before.
    d.list.clear();
    d.world_space = false;
    d.scale = screens[i]->scale();
    draw_widgets(*screens[i], font, d.list);
  }
  world_.resize(worlds.size());
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    const Canvas& c = *worlds[i];
    CanvasDrawList& d = world_[i];
    d.list.clear();
    d.world_space = true;
    d.scale = 1.0f;
    d.object_to_world = c.object().world_matrix();
    const glm::vec2 size = c.world_size;
    // Applied right to left: the rect's centre moves to the origin, then the scale shrinks it and
    // flips y. With world_size 100 x 20 and world_scale 0.01 the top left (0, 0) goes to (-50,
    // -10), then (-0.5, 0.1).
    d.canvas_to_object = glm::scale(glm::mat4(1.0f), glm::vec3(c.world_scale, -c.world_scale, 1.0f)) *
                         glm::translate(glm::mat4(1.0f), glm::vec3(-size.x * 0.5f, -size.y * 0.5f, 0.0f));
    draw_widgets(c, font, d.list);
  }
}

}  // namespace engine
