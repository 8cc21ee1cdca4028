// The UI's tessellation, with no graphics context: what geometry and commands the widgets
// put into their draw lists (fill amounts, glyph quads, texture changes, clipping, order).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/widgets.hpp"
#include "test_engine.hpp"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using engine::DrawTexture;
using engine::Font;
using engine::Image;
using engine::Object;
using engine::Rect;
using engine::Scene;

// A font made by hand: every printable glyph is 36 x 48 at the baked size, starts 2 px after
// the pen and 50 px above the baseline, and advances 40; a space only advances 20. Each
// glyph has its own cell of a 16 x 6 grid in the atlas.
Font grid_font() {
  // The braces zero every glyph first, so index 0, the space, keeps a zero size and zero uvs and
  // gets nothing but its advance.
  Font::Glyphs glyphs{};
  for (int i = 0; i < Font::kGlyphCount; ++i) {
    Font::Glyph& g = glyphs[static_cast<std::size_t>(i)];
    if (i == 0) {
      g.advance = 20.0f;
      continue;
    }
    g.offset = {2.0f, -50.0f};
    g.size = {36.0f, 48.0f};
    // The remainder picks the column and the integer division picks the row. Glyph 33, for
    // example, sits in column 1, row 2, so its cell starts at (1/16, 2/6). No two glyphs share a
    // cell, so comparing uvs tells which character a quad shows.
    g.uv_min = {static_cast<float>(i % 16) / 16.0f, static_cast<float>(i / 16) / 6.0f};
    g.uv_max = g.uv_min + glm::vec2(1.0f / 16.0f, 1.0f / 6.0f);
    g.advance = 40.0f;
  }
  // The pixels are a 4 x 4 opaque white RGBA image, 64 bytes. No test here samples them; the tests
  // compare uvs, so the image need not match the 16 x 6 grid.
  return Font(glyphs, 54.0f, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
}

// One quad or triangle of a list, by its bounds.
struct Shape {
  Rect bounds;
  Rect uv;
  glm::vec4 color{0.0f};
};

// The list's triangles, read back through its indices, by their bounds.
std::vector<Shape> triangles(const DrawList& list) {
  std::vector<Shape> out;
  const auto& ix = list.indices();
  // Writing the bound as i + 2 < size keeps the unsigned arithmetic from wrapping on an empty
  // list, which gives no shapes. One or two indices left over at the end would be skipped without
  // a word, so tests that need an exact count also check indices().size().
  for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
    // The bounds start inside out, with min at 1e9 and max at -1e9, so the first vertex replaces
    // both. The colour comes from the first vertex alone, which is enough for shapes of one flat
    // colour.
    Shape s{{glm::vec2(1e9f), glm::vec2(-1e9f)}, {glm::vec2(1e9f), glm::vec2(-1e9f)}, list.vertices()[ix[i]].color};
    for (std::size_t k = 0; k < 3; ++k) {
      const engine::DrawVertex& v = list.vertices()[ix[i + k]];
      s.bounds.min = glm::min(s.bounds.min, glm::vec2(v.position));
      s.bounds.max = glm::max(s.bounds.max, glm::vec2(v.position));
      s.uv.min = glm::min(s.uv.min, v.uv);
      s.uv.max = glm::max(s.uv.max, v.uv);
    }
    out.push_back(s);
  }
  return out;
}

// Both triangles of each quad (a quad is two triangles sharing its bounds).
std::vector<Shape> quads(const DrawList& list) {
  std::vector<Shape> tris = triangles(list);
  std::vector<Shape> out;
  // This pairs triangles 0 and 1, 2 and 3, and so on, so it holds only for lists where a quad's
  // two triangles are neighbours in the indices. A radial fill is a fan, not a run of quads, so
  // its test reads the triangles itself. An odd triangle at the end is dropped.
  for (std::size_t i = 0; i + 1 < tris.size(); i += 2) {
    Shape q = tris[i];
    q.bounds.min = glm::min(q.bounds.min, tris[i + 1].bounds.min);
    q.bounds.max = glm::max(q.bounds.max, tris[i + 1].bounds.max);
    q.uv.min = glm::min(q.uv.min, tris[i + 1].uv.min);
    q.uv.max = glm::max(q.uv.max, tris[i + 1].uv.max);
    out.push_back(q);
  }
  return out;
}

// Compares the four edges separately, so a failure shows which edge is off. The tolerance is a
// thousandth of a canvas unit, enough for float rounding.
void expect_rect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
  EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
  EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

// A 1280 x 720 screen with one canvas at scale 1; widgets are added by the test.
struct CanvasFixture {
  test::TestEngine t;
  Object* canvas = nullptr;
  Font font = grid_font();

  CanvasFixture() {
    // The canvas takes its scale from the screen height against 720 units, so this size makes one
    // unit one pixel and the numbers in the tests can be read either way.
    t.engine.set_screen_size(1280, 720);
    t.load([this](Scene& s) {
      // The scene owns the object; the fixture keeps a plain pointer, which is good for as long as
      // the scene in t is.
      canvas = &s.create_object("canvas");
      canvas->add<engine::Canvas>();
    });
  }
  // The rect is relative to the parent's top left corner, not to the screen: anchor and pivot are
  // both zero. A child at (0, -50) in a parent at (100, 100) starts at (100, 50) on the canvas.
  // Without a parent the widget goes directly under the canvas. Widgets draw in the order they are
  // created under a parent, so the order of calls in a test matters.
  Object& widget(const std::string& name, Rect at, Object* parent = nullptr) {
    Object& o = t.scene().create_object(name, parent != nullptr ? parent : canvas);
    o.add<engine::RectTransform>().place({0, 0}, at.min, at.size(), {0, 0});
    return o;
  }
  // Builds a new list on each call and runs no engine frame, so the result shows the components as
  // they are now and holds nothing from an earlier draw.
  DrawList draw() const {
    DrawList list;
    engine::draw_widgets(*canvas->get<engine::Canvas>(), font, list);
    return list;
  }
};

TEST(DrawList, AnImageFillsAsMuchOfItsRectAsItsFillAmountSays) {
  const Rect r{{100, 200}, {300, 300}};  // 200 x 100
  struct Case {
    Image::Fill fill;
    float amount;
    Rect shown;  // the quad's rect
    Rect uv;
  };
  // The uvs shrink along with the rect, so a part-filled picture is cropped rather than squeezed.
  // At 0.25 the right edge is 100 + 0.25 * 200 = 150 and u ends at 0.25. The vertical case moves
  // the top edge down from 200 to 250 and starts v at 0.5, which keeps the bottom half of the
  // picture in place. Fill none ignores its amount of 0.3.
  const Case cases[] = {
      {Image::Fill::none, 0.3f, r, {{0, 0}, {1, 1}}},
      {Image::Fill::horizontal, 1.0f, r, {{0, 0}, {1, 1}}},
      {Image::Fill::horizontal, 0.5f, {{100, 200}, {200, 300}}, {{0, 0}, {0.5f, 1}}},
      {Image::Fill::horizontal, 0.25f, {{100, 200}, {150, 300}}, {{0, 0}, {0.25f, 1}}},
      {Image::Fill::vertical, 0.5f, {{100, 250}, {300, 300}}, {{0, 0.5f}, {1, 1}}},  // fills from the bottom
  };
  for (const Case& c : cases) {
    CanvasFixture f;
    Image& image = f.widget("bar", r).add<Image>();
    image.fill = c.fill;
    image.set_fill_amount(c.amount);
    const DrawList list = f.draw();
    const std::vector<Shape> q = quads(list);
    const std::string what = "fill " + std::to_string(static_cast<int>(c.fill)) + " at " + std::to_string(c.amount);
    ASSERT_EQ(q.size(), 1u) << what;
    // quads() would hide a stray third triangle, so the index count is checked too: 6 indices are
    // exactly two triangles.
    ASSERT_EQ(list.indices().size(), 6u) << what;
    expect_rect(q[0].bounds, c.shown, what);
    expect_rect(q[0].uv, c.uv, what);
  }
}

TEST(DrawList, AnEmptyFillDrawsNothing) {
  for (Image::Fill fill : {Image::Fill::horizontal, Image::Fill::vertical, Image::Fill::radial}) {
    CanvasFixture f;
    Image& image = f.widget("bar", {{0, 0}, {100, 100}}).add<Image>();
    image.fill = fill;
    image.set_fill_amount(0.0f);
    // An amount of 0 must leave no geometry at all, not a quad of zero width, and the next check
    // asks that no command is left behind without indices.
    EXPECT_TRUE(f.draw().empty()) << static_cast<int>(fill);
    EXPECT_TRUE(f.draw().commands().empty());
  }
}

TEST(DrawList, ARadialFillSweepsClockwiseFromTheTop) {
  const Rect r{{100, 100}, {300, 300}};  // a circle of radius 100 about (200, 200)
  struct Case {
    float amount;
    Rect bounds;  // on a y-down canvas, a quarter from twelve o'clock is the top right
  };
  const Case cases[] = {
      {0.25f, {{200, 100}, {300, 200}}}, {0.5f, {{200, 100}, {300, 300}}}, {1.0f, {{100, 100}, {300, 300}}}};
  for (const Case& c : cases) {
    CanvasFixture f;
    Image& image = f.widget("cooldown", r).add<Image>();
    image.fill = Image::Fill::radial;
    image.set_fill_amount(c.amount);
    const DrawList list = f.draw();
    ASSERT_FALSE(list.empty()) << c.amount;
    // Sums the triangle areas by the cross product of two edges, halved. The absolute value makes
    // the winding irrelevant, and triangles that overlapped would count twice and push the sum
    // over the expected share.
    float area = 0.0f;
    Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
    // Reads three indices per step with no guard at the end, so it relies on the list holding
    // whole triangles.
    for (std::size_t i = 0; i < list.indices().size(); i += 3) {
      const glm::vec2 a(list.vertices()[list.indices()[i]].position);
      const glm::vec2 b(list.vertices()[list.indices()[i + 1]].position);
      const glm::vec2 d(list.vertices()[list.indices()[i + 2]].position);
      area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
      bounds.min = glm::min(glm::min(bounds.min, a), glm::min(b, d));
      bounds.max = glm::max(glm::max(bounds.max, a), glm::max(b, d));
    }
    const float circle = 3.14159265f * 100.0f * 100.0f;
    // The straight edges of a fan cut inside the true arc, so the area comes out a little short.
    // The tolerance of 0.01 sets how coarse the fan may be: a full circle of 32 equal segments
    // covers about 0.9936 and passes, one of 24 covers about 0.9886 and fails.
    EXPECT_NEAR(area / circle, c.amount, 0.01f) << "the fan covers its share of the circle";
    EXPECT_NEAR(bounds.min.x, c.bounds.min.x, 0.05f) << c.amount;
    EXPECT_NEAR(bounds.min.y, c.bounds.min.y, 0.05f) << c.amount;
    EXPECT_NEAR(bounds.max.x, c.bounds.max.x, 0.05f) << c.amount;
    EXPECT_NEAR(bounds.max.y, c.bounds.max.y, 0.05f) << c.amount;
  }
}

TEST(DrawList, TextMakesOneQuadPerVisibleGlyphAlignedInItsRect) {
  const Rect r{{100, 100}, {500, 140}};
  struct Case {
    engine::Text::Align align;
    float first_left;  // where the first glyph's quad starts
  };
  // "AB C" at 36 (half the baked size): 20 + 20 + 10 + 20 = 70 wide; each glyph starts 1 after the pen.
  const Case cases[] = {{engine::Text::Align::left, 101.0f},
                        {engine::Text::Align::center, 300.0f - 35.0f + 1.0f},
                        {engine::Text::Align::right, 500.0f - 70.0f + 1.0f}};
  // With the 70 wide text in a rect from 100 to 500, the pen starts at 100 for left, at 300 - 35 =
  // 265 for centre and at 500 - 70 = 430 for right. The glyph's own offset of 2, halved, adds the
  // final 1.
  for (const Case& c : cases) {
    CanvasFixture f;
    auto& text = f.widget("label", r).add<engine::Text>();
    text.text = "AB C";
    text.font_size = 36.0f;
    text.align = c.align;
    text.color = {1, 0.5f, 0, 1};
    const DrawList list = f.draw();
    const std::vector<Shape> q = quads(list);
    ASSERT_EQ(q.size(), 3u) << "the space has no quad";
    // All the glyphs sample the same atlas under the same clip, so the whole label is a single
    // command.
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, DrawTexture::font_atlas());
    EXPECT_NEAR(q[0].bounds.min.x, c.first_left, 1e-3f) << static_cast<int>(c.align);
    EXPECT_NEAR(q[1].bounds.min.x - q[0].bounds.min.x, 20.0f, 1e-3f) << "the advance, scaled";
    // Quad 2 is the C, as the space leaves no quad. The gap is the B's advance of 20 plus the
    // space's 10.
    EXPECT_NEAR(q[2].bounds.min.x - q[1].bounds.min.x, 30.0f, 1e-3f) << "past the space";
    for (const Shape& s : q) {
      // Half of the baked 36 x 48 glyph. At 24 high it has room to spare in the 40 high rect, so
      // the two checks on y below hold for a range of baselines and pin no exact one.
      EXPECT_NEAR(s.bounds.size().x, 18.0f, 1e-3f);
      EXPECT_NEAR(s.bounds.size().y, 24.0f, 1e-3f);
      EXPECT_GE(s.bounds.min.y, r.min.y);
      EXPECT_LE(s.bounds.max.y, r.max.y);
      EXPECT_EQ(s.color, text.color);
    }
    const Font::Glyph& a = f.font.glyph('A');
    expect_rect(q[0].uv, Rect{a.uv_min, a.uv_max}, "the glyph's cell of the atlas");
  }
}

TEST(DrawList, LinesOfTextStackByOneAndAFifthOfTheFontSizeEachAlignedOnItsOwn) {
  CanvasFixture f;
  auto& text = f.widget("label", {{0, 0}, {400, 400}}).add<engine::Text>();
  text.text = "AA\nA\nAAA";
  text.font_size = 72.0f;  // the baked size: glyphs as the font gives them
  // Newlines make no quads, so the lines own quads 0 to 1, quad 2 and quads 3 to 5. The lines are
  // 80, 40 and 120 wide and are centred about x = 200 without align being set; each first glyph
  // therefore starts at 200 minus half its line's width, plus the offset of 2: 162, 182 and 142.
  const std::vector<Shape> q = quads(f.draw());
  ASSERT_EQ(q.size(), 6u);
  EXPECT_NEAR(q[2].bounds.min.y - q[0].bounds.min.y, 72.0f * 1.2f, 1e-3f);
  EXPECT_NEAR(q[3].bounds.min.y - q[2].bounds.min.y, 72.0f * 1.2f, 1e-3f);
  EXPECT_NEAR(q[0].bounds.min.x, 200.0f - 40.0f + 2.0f, 1e-3f);
  EXPECT_NEAR(q[2].bounds.min.x, 200.0f - 20.0f + 2.0f, 1e-3f);
  EXPECT_NEAR(q[3].bounds.min.x, 200.0f - 60.0f + 2.0f, 1e-3f);
}

TEST(DrawList, TheBakedFontsGlyphsStayWithinTheTextsRect) {
  // Needs this font on the machine. If it can't be loaded, the assertion below stops the test with
  // the loader's message before value() is used.
  auto font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(font) << font.error().message;
  ASSERT_EQ(font.value().atlas_size(), Font::kAtlasSize);
  ASSERT_EQ(font.value().atlas_rgba().size(), static_cast<std::size_t>(Font::kAtlasSize * Font::kAtlasSize * 4));
  // The strings mix capitals, digits and a slash with letters that go below the baseline and a
  // tall bar, so both the top and the bottom of the rect are put to the test.
  for (const std::string s : {"SCORE 120", "HP", "Wave 3/10", "gyp jQ|", "RELOAD"}) {
    for (float size : {18.0f, 32.0f, 72.0f}) {
      for (auto align : {engine::Text::Align::left, engine::Text::Align::center, engine::Text::Align::right}) {
        engine::Text text;
        text.text = s;
        text.font_size = size;
        text.align = align;
        // A rect just as wide as the text and as tall as the font size.
        const float w = font.value().measure(s, size);
        // With no spare width, left, centre and right should all put the text in the same place.
        // If measure() and draw_text() disagreed on the width, glyphs would stick out on one side
        // or the other.
        const Rect r{{50, 80}, {50 + w, 80 + size}};
        DrawList list;
        // Called directly with a Text that belongs to no object, so neither the canvas nor the
        // layout takes part.
        engine::draw_text(list, font.value(), text, r);
        const std::vector<Shape> q = quads(list);
        const auto inked = std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; });
        EXPECT_EQ(q.size(), static_cast<std::size_t>(inked));
        for (const Shape& g : q) {
          // The slack grows with the size: 0.9 at 18 and 3.6 at 72.
          const float slack = size * 0.05f;  // a glyph's ink may overhang its advance a little
          EXPECT_GE(g.bounds.min.x, r.min.x - slack) << s << " " << size;
          EXPECT_LE(g.bounds.max.x, r.max.x + slack) << s << " " << size;
          EXPECT_GE(g.bounds.min.y, r.min.y - slack) << s << " " << size;
          EXPECT_LE(g.bounds.max.y, r.max.y + slack) << s << " " << size;
        }
      }
    }
  }
}

TEST(DrawList, CommandsFollowTheTreeAndChangeOnlyWithTheTexture) {
  CanvasFixture f;
  auto picture = std::make_shared<engine::Texture>();
  picture->width = picture->height = 2;
  // Four bytes for each of the 2 x 2 pixels.
  picture->rgba.assign(16, 200);
  Object& panel = f.widget("panel", {{0, 0}, {600, 400}});
  // The colour differs from the frame's white, yet both share one command, because colour travels
  // with the vertices and does not split a batch.
  panel.add<Image>().color = {0, 0, 0, 0.5f};
  f.widget("frame", {{10, 10}, {590, 390}}, &panel).add<Image>();  // white again: same command
  f.widget("icon", {{20, 20}, {84, 84}}, &panel).add<Image>().texture = picture;
  f.widget("title", {{100, 20}, {500, 60}}, &panel).add<engine::Text>().text = "Shop";
  Object& buy = f.widget("buy", {{100, 300}, {300, 360}}, &panel);
  buy.add<Image>();
  buy.add<engine::Text>().text = "BUY";  // an object's image before its own text
  Object& later = f.widget("later", {{0, 500}, {100, 600}});
  later.add<Image>().texture = picture;
  Object& hidden = f.widget("hidden", {{0, 600}, {100, 700}});
  hidden.add<Image>();
  // An inactive object must add neither indices nor a command; one more white command at the end
  // would break the count below.
  hidden.set_active(false);

  const DrawList list = f.draw();
  // The picture and the atlas each turn up twice. Commands are joined only when they are
  // neighbours, because merging the two uses of the picture would draw "later" before the title
  // and the buy button and so change what covers what.
  const std::vector<DrawTexture> want = {DrawTexture::white(), DrawTexture::of(picture),  DrawTexture::font_atlas(),
                                         DrawTexture::white(), DrawTexture::font_atlas(), DrawTexture::of(picture)};
  ASSERT_EQ(list.commands().size(), want.size());
  // Runs along the index buffer: each command must start where the one before it ended, so no
  // index is skipped or drawn twice. At six indices a quad the counts are 12, 6, 24, 6, 18 and 6,
  // which end at 72, the size of the buffer.
  std::uint32_t next = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const DrawCommand& c = list.commands()[i];
    EXPECT_EQ(c.texture, want[i]) << i;
    EXPECT_EQ(c.first_index, next) << "commands cover the indices in order";
    EXPECT_GT(c.index_count, 0u);
    next += c.index_count;
  }
  EXPECT_EQ(next, list.indices().size());
  EXPECT_EQ(list.commands()[0].index_count, 12u) << "the panel and its frame in one command";
  expect_rect(quads(list)[0].bounds, {{0, 0}, {600, 400}}, "the panel first, under everything");
  for (std::uint32_t i : list.indices()) ASSERT_LT(i, list.vertices().size());
}

TEST(DrawList, AButtonTintsItsImage) {
  CanvasFixture f;
  Object& o = f.widget("fire", {{0, 0}, {100, 100}});
  o.add<Image>().color = {1, 0, 0, 1};
  engine::Button& b = o.add<engine::Button>();
  // The touch takes effect when the frame runs, so the frame must come before pressed() is read.
  f.t.input.touch_down(1, {50, 50});
  f.t.frame();
  ASSERT_TRUE(b.pressed());
  EXPECT_EQ(quads(f.draw())[0].color, glm::vec4(1, 0, 0, 1) * b.pressed_tint);
  // The finger is still down here, so this also shows that the disabled tint wins over the pressed
  // one. No frame is needed, because the tint is chosen when the widget is drawn.
  b.interactable = false;
  EXPECT_EQ(quads(f.draw())[0].color, glm::vec4(1, 0, 0, 1) * b.disabled_tint);
}

TEST(DrawList, ASliderDrawsItsTrackItsFillAndItsKnob) {
  CanvasFixture f;
  auto& slider = f.widget("volume", {{100, 100}, {300, 120}}).add<engine::Slider>();
  slider.set_value(0.25f);
  const std::vector<Shape> q = quads(f.draw());
  ASSERT_EQ(q.size(), 3u);
  // The track takes the middle 8 units of the 20 unit high widget, and the fill lies over it at
  // the same height, up to 100 + 0.25 * 200 = 150.
  expect_rect(q[0].bounds, {{100, 106}, {300, 114}}, "the track");
  EXPECT_EQ(q[0].color, slider.track_color);
  expect_rect(q[1].bounds, {{100, 106}, {150, 114}}, "the fill to a quarter");
  EXPECT_EQ(q[1].color, slider.fill_color);
  EXPECT_NEAR(q[2].bounds.center().x, 150.0f, 1e-3f) << "the knob at the value";
  for (const float end : {0.0f, 1.0f}) {  // full and empty: the knob stays inside the track
    slider.set_value(end);
    const std::vector<Shape> at_end = quads(f.draw());
    ASSERT_EQ(at_end.size(), 3u);
    EXPECT_GE(at_end[2].bounds.min.x, 100.0f - 1e-3f) << end;
    EXPECT_LE(at_end[2].bounds.max.x, 300.0f + 1e-3f) << end;
    // The knob is held back 7 units from either end but otherwise sits exactly at the value. It is
    // clamped, not mapped onto the shorter span: at 0.25 it is at 150, where a span from 107 to
    // 293 would put it at 153.5. The count of three above holds at 0 too, so the knob is still
    // quad 2 there.
    EXPECT_NEAR(at_end[2].bounds.center().x, end == 0.0f ? 107.0f : 293.0f, 1e-3f) << "at the very end";
  }
}

TEST(DrawList, AMaskClipsItsChildrenAndDropsWhatLiesWhollyOutside) {
  CanvasFixture f;
  const Rect mask_rect{{100, 100}, {300, 300}};
  Object& list_view = f.widget("list", mask_rect);
  list_view.add<Image>();  // its own image is not clipped by its mask
  list_view.add<engine::RectMask>();
  // On the canvas the content starts at (100, 50), which puts row0 at y 80 to 120, row1 at 150 to
  // 190 and row2 at 350 to 390, against a mask that runs from 100 to 300.
  Object& content = f.widget("content", {{0, -50}, {200, 450}}, &list_view);             // scrolled up by 50
  f.widget("row0", {{0, 30}, {200, 70}}, &content).add<Image>().color = {1, 0, 0, 1};    // cut at the top
  f.widget("row1", {{0, 100}, {200, 140}}, &content).add<Image>().color = {0, 1, 0, 1};  // inside
  f.widget("row2", {{0, 300}, {200, 340}}, &content).add<Image>().color = {0, 0, 1, 1};  // wholly below
  // Lands at (150, 200) to (350, 450) on the canvas and so sticks out of the outer mask to the
  // right and below. What is left of it is the clip expected for "deep".
  Object& inner = f.widget("inner", {{50, 150}, {250, 400}}, &content);
  inner.add<engine::RectMask>();
  f.widget("deep", {{0, 0}, {300, 10}}, &inner).add<Image>();
  f.widget("after", {{0, 600}, {50, 650}}).add<Image>();

  const DrawList list = f.draw();
  const std::vector<Shape> q = quads(list);
  ASSERT_EQ(q.size(), 5u) << "the list, rows 0 and 1, the deep row and the one after; not row 2";
  EXPECT_EQ(q[1].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(q[2].color, glm::vec4(0, 1, 0, 1));
  // Every image here is plain white, so the texture gives no reason to split. The four commands
  // are the list's image, the two rows, "deep" and "after".
  ASSERT_EQ(list.commands().size(), 4u) << "a new command wherever the clip changes";
  expect_rect(list.commands()[0].clip, DrawList::no_clip(), "the list's own image");
  expect_rect(list.commands()[1].clip, mask_rect, "the rows");
  expect_rect(list.commands()[2].clip, {{150, 200}, {300, 300}}, "nested masks intersect");
  expect_rect(list.commands()[3].clip, DrawList::no_clip(), "after the masked subtree");
  EXPECT_EQ(list.commands()[1].index_count, 12u);
}

TEST(DrawList, DisjointClipsShowNothing) {
  DrawList list;
  list.push_clip({{0, 0}, {10, 10}});
  list.push_clip({{20, 20}, {30, 30}});
  // The two clips have no point in common, so the rect is dropped although it covers both of them.
  list.add_rect({{0, 0}, {100, 100}}, glm::vec4(1));
  EXPECT_TRUE(list.empty());
  list.pop_clip();
  list.add_rect({{5, 5}, {100, 100}}, glm::vec4(1));
  ASSERT_EQ(list.commands().size(), 1u);
  expect_rect(list.commands()[0].clip, {{0, 0}, {10, 10}}, "back to the outer clip");
  // The outer clip is still pushed at this point. clear() must drop it along with the geometry, or
  // the rect at 500 would lie outside the 10 x 10 clip and leave no command to look at.
  list.clear();
  EXPECT_TRUE(list.empty());
  list.add_rect({{500, 500}, {600, 600}}, glm::vec4(1));
  expect_rect(list.commands()[0].clip, DrawList::no_clip(), "a cleared list has no clip");
}

TEST(DrawList, TouchesOutsideAMaskDoNotReachItsChildren) {
  CanvasFixture f;
  Object& list_view = f.widget("list", {{100, 100}, {300, 300}});
  list_view.add<engine::RectMask>();
  Object& row = f.widget("row", {{0, 150}, {200, 250}}, &list_view);  // hangs out below the list
  row.add<Image>();
  auto& buy = row.add<engine::Button>();
  int clicks = 0;
  buy.on_click.push_back([&] { ++clicks; });
  auto& ui = engine::UiSystem::in(f.t.scene());
  // The row covers y 250 to 350 on the canvas and the mask ends at 300. Both points are inside the
  // row, but 330 is past the mask and 280 is not.
  EXPECT_EQ(ui.hit_test({150, 330}), nullptr) << "the part of the row the mask hides";
  EXPECT_EQ(ui.hit_test({150, 280}), &row);
  // Goes to the UI system directly, so the click arrives within pointer_up and no frame has to
  // run.
  ui.pointer_down(1, {150, 280});
  ui.pointer_up(1, {150, 280});
  EXPECT_EQ(clicks, 1);
}

TEST(UiDrawData, ScreenCanvasesComeInSortOrderAndWorldCanvasesApart) {
  test::TestEngine t;
  t.engine.set_screen_size(640, 360);
  t.load([](Scene& s) {
    // Counts the canvases as they are made. The image's red holds the sort order and its green
    // this number, so a draw list can be traced back to its canvas: pause is (5, 0), hud (0, 1),
    // off (5's neighbour at order 1) (1, 2) and popup (5, 3).
    int made = 0;
    auto add = [&](const std::string& name, int order, bool world, bool enabled) {
      Object& o = s.create_object(name);
      auto& c = o.add<engine::Canvas>();
      c.sort_order = order;
      c.world_space = world;
      c.world_size = {100, 20};
      c.world_scale = 0.02f;
      c.set_enabled(enabled);
      Object& w = s.create_object(name + "-image", &o);
      w.add<engine::RectTransform>().stretch();
      w.add<Image>().color = {static_cast<float>(order), static_cast<float>(made++), 0, 1};
      return &o;
    };
    add("pause", 5, false, true);
    add("hud", 0, false, true);
    add("off", 1, false, false);
    add("popup", 5, false, true);
    add("bar", 0, true, true)->set_local_position({1, 2, 3});
  });
  engine::UiDrawData data;
  const Font font = grid_font();
  data.build(t.scene(), font);
  ASSERT_EQ(data.screen().size(), 3u);
  std::vector<glm::vec2> order_and_made;
  // Reads the order and the number back from the red and green of the first vertex. "off" is
  // missing because its canvas is disabled, and "bar" because it is in world space.
  for (const auto& c : data.screen()) order_and_made.push_back(glm::vec2(c.list.vertices().at(0).color));
  EXPECT_EQ(order_and_made, (std::vector<glm::vec2>{{0, 1}, {5, 0}, {5, 3}})) << "equal orders keep the scene's order";
  EXPECT_FLOAT_EQ(data.screen()[0].scale, 0.5f) << "360 px for 720 canvas units";
  expect_rect(quads(data.screen()[0].list)[0].bounds, {{0, 0}, {1280, 720}}, "the whole screen in canvas units");

  ASSERT_EQ(data.world().size(), 1u);
  const engine::CanvasDrawList& bar = data.world()[0];
  EXPECT_TRUE(bar.world_space);
  // Applied from right to left: canvas units go to the object's space first, then to the world.
  // The canvas is 100 x 20 at 0.02, so 2 x 0.4 in the world, and its middle (50, 10) must land on
  // the object. The top left is then 1 to the left and 0.2 up, at x 0 and y 2.2.
  const glm::mat4 to_world = bar.object_to_world * bar.canvas_to_object;
  const glm::vec3 centre = to_world * glm::vec4(50, 10, 0, 1);
  const glm::vec3 top_left = to_world * glm::vec4(0, 0, 0, 1);
  EXPECT_NEAR(glm::distance(centre, glm::vec3(1, 2, 3)), 0.0f, 1e-5f) << "centred on its object";
  EXPECT_NEAR(top_left.x, 1.0f - 1.0f, 1e-5f) << "half its 2-unit width to the left";
  EXPECT_NEAR(top_left.y, 2.0f + 0.2f, 1e-5f) << "canvas y down is world y up";

  // A rebuild reuses the lists and reflects the frame's state.
  data.build(t.scene(), font);
  // Building twice must replace the lists, not add to them: still three canvases, and still the
  // six indices of one quad.
  EXPECT_EQ(data.screen().size(), 3u);
  EXPECT_EQ(data.screen()[0].list.indices().size(), 6u);
}

}  // namespace
