// The renderer draws a fixture scene offscreen (no display needed): the picture is not
// blank, a coloured cube shows where the camera looks, UI sits on top, a mask clips it, and
// each of the eight nearest point lights lights the floor.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"
#include "scratch_folder.hpp"
#include "test_engine.hpp"

namespace {

using engine::Object;
using engine::Scene;

// The size is a quarter of a 1280 x 720 canvas on both axes, so canvas units divide by four into
// pixels throughout these tests.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

glm::vec3 pixel(const std::vector<std::uint8_t>& rgba, int x, int y) {
  // Four bytes a pixel, rows from the top: (160, 90) starts at byte (90 * 320 + 160) * 4 = 115840.
  // Alpha is dropped, and x and y must lie inside the picture, as nothing checks them.
  const auto i = static_cast<std::size_t>((y * kWidth + x) * 4);
  return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

TEST(RenderSmoke, ACubeInFrontOfTheCameraIsDrawnAndTheUiOnTop) {
  // The window brings the GL context that the renderer needs, so it opens first. Being declared
  // first, it is also destroyed last.
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;

  test::TestEngine t;
  // The engine's screen has to match the size passed to render, or the UI would be laid out for
  // another scale than the one probed below.
  t.engine.set_screen_size(kWidth, kHeight);
  t.load([](Scene& s) {
    Object& camera = s.create_object("camera");
    // An unturned camera looks along +z. Standing at the cube's height, it has the cube in the
    // exact centre of the picture.
    camera.set_local_position({0, 1, -5});
    camera.add<engine::Camera>().main = true;
    Object& sun = s.create_object("sun");
    sun.set_local_rotation(engine::look_rotation({-0.3f, -1.0f, 0.5f}));
    sun.add<engine::Light>().kind = engine::Light::Kind::directional;
    Object& cube = s.create_object("cube");
    cube.set_local_position({0, 1, 0});
    cube.set_local_rotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    cube.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({0.9f, 0.1f, 0.1f, 1.0f}));
    Object& canvas = s.create_object("canvas");
    canvas.add<engine::Canvas>();
    Object& bar = s.create_object("bar", &canvas);
    bar.add<engine::RectTransform>().place({0, 0}, {20, 20}, {200, 40}, {0, 0});
    auto& image = bar.add<engine::Image>();
    image.color = {0.1f, 0.9f, 0.1f, 1.0f};
    image.fill = engine::Image::Fill::horizontal;
    image.set_fill_amount(0.5f);
  });
  t.frame();
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);

  const glm::vec3 center = pixel(rgba, kWidth / 2, kHeight / 2);
  EXPECT_GT(center.r, 0.3f) << "the cube is red";
  EXPECT_LT(center.g, 0.2f);
  const glm::vec3 corner = pixel(rgba, kWidth - 2, kHeight - 2);
  EXPECT_GT(corner.b, corner.r) << "the sky shows around the cube";
  // The bar: 200 x 40 canvas units at (20, 20); the canvas is 720 units high, so a quarter scale.
  const glm::vec3 in_bar = pixel(rgba, static_cast<int>(25 * 0.25f) + 1, static_cast<int>(35 * 0.25f));
  EXPECT_GT(in_bar.g, 0.8f) << "the filled half of the bar is green";
  const glm::vec3 past_fill = pixel(rgba, static_cast<int>(180 * 0.25f), static_cast<int>(35 * 0.25f));
  EXPECT_LT(past_fill.g, 0.8f) << "the unfilled half shows the scene";
  EXPECT_LE(renderer.value()->stats().draw_calls, 4);

  const auto out = test::scratch_path("render-smoke.png");
  ASSERT_TRUE(engine::write_png(out.string(), kWidth, kHeight, rgba));
  // A size above 500 bytes rules out a file with little more than a header.
  EXPECT_GT(std::filesystem::file_size(out), 500u);

  // The name chooses the format: a .jpg (any case) is a JPEG, anything else a PNG.
  struct Case {
    const char* name;
    // The first two bytes of the format's signature: FF D8 starts a JPEG, 89 'P' a PNG. A name
    // without an extension counts as PNG too.
    unsigned char first, second;
  };
  for (const Case& c : {Case{"render-smoke-a.JPG", 0xFF, 0xD8}, Case{"render-smoke-b.jpeg", 0xFF, 0xD8},
                        Case{"render-smoke-c.png", 0x89, 'P'}, Case{"render-smoke-d", 0x89, 'P'}}) {
    const auto file = test::scratch_path(c.name);
    ASSERT_TRUE(engine::write_picture(file.string(), kWidth, kHeight, rgba)) << c.name;
    std::ifstream in(file, std::ios::binary);
    // Zeroed, so that a file too short to fill it fails the comparison instead of comparing
    // leftover bytes.
    char magic[2] = {};
    in.read(magic, 2);
    // Plain char may be signed, and then 0xFF would read as -1 and never equal the expected value.
    EXPECT_EQ(static_cast<unsigned char>(magic[0]), c.first) << c.name;
    EXPECT_EQ(static_cast<unsigned char>(magic[1]), c.second) << c.name;
    std::filesystem::remove(file);
  }
  // A folder that does not exist must be reported through the result.
  EXPECT_FALSE(engine::write_picture("/nonexistent-folder/x.jpg", kWidth, kHeight, rgba));
}

TEST(RenderSmoke, TheEightNearestPointLightsEachLightTheirSpot) {
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;

  // Nine lamps in a row across the view, just above a white floor lit by nothing else; the
  // camera looks at the middle of the row, so the row runs along the picture's middle line.
  constexpr int kLamps = 9;
  // The row runs from -8 to 9.6 and the camera stands at x = 0. Lamp 0 is 8 to the side and lamp 8
  // is 9.6, so there is no tie over which one is left out.
  auto lamp_x = [](int i) { return -8.0f + 2.2f * static_cast<float>(i); };  // the last is the farthest
  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  t.load([&](Scene& s) {
    auto& world = engine::RenderWorld::in(s);
    // With ambient light, sky and fog gone, any brightness measured on the floor comes from the
    // lamps.
    world.ambient = glm::vec3(0.0f);
    world.sky_color = glm::vec3(0.0f);
    world.fog = false;
    Object& camera = s.create_object("camera");
    camera.set_local_position({0, 6, -10});
    camera.set_local_rotation(engine::look_rotation({0, -6, 10}));
    camera.add<engine::Camera>().main = true;
    Object& floor = s.create_object("floor");
    floor.set_local_scale({60, 1, 60});
    floor.add<engine::MeshRenderer>(engine::meshes::plane(), engine::make_material({0.9f, 0.9f, 0.9f, 1.0f}));
    for (int i = 0; i < kLamps; ++i) {
      Object& lamp = s.create_object("lamp" + std::to_string(i));
      lamp.set_local_position({lamp_x(i), 0.3f, 0});
      auto& light = lamp.add<engine::Light>();
      // Lamps stand 2.2 apart, so ranges of 0.8 do not meet. The point halfway, 1.1 from both
      // neighbours, stays dark, and each lit spot can be put down to one lamp.
      light.range = 0.8f;
      light.intensity = 3.0f;
    }
  });
  t.frame();
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);
  // Every lamp is as deep in the view as the middle of the row: columns go linearly with x.
  const float depth = std::sqrt(6.0f * 6.0f + 10.0f * 10.0f);
  // Half the picture's height over the tangent of half the 60-degree view, divided by the depth of
  // 11.66, gives about 13.4 pixels a unit. Lamp 0 lands near column 53 and lamp 8 near 288, and
  // the last dark probe near 303, still inside the picture.
  const float pixels_per_unit = (kHeight * 0.5f) / std::tan(glm::radians(30.0f)) / depth;
  for (int i = 0; i < kLamps; ++i) {
    const int x = static_cast<int>(std::lround(kWidth * 0.5f + lamp_x(i) * pixels_per_unit));
    const bool lit = pixel(rgba, x, kHeight / 2).r > 0.3f;
    // Both directions are checked: a limit below eight leaves one of the first lamps dark, and a
    // limit above it lights the last.
    EXPECT_EQ(lit, i < 8) << "lamp " << i << (i < 8 ? " is among the eight nearest" : " is the ninth");
    const int between = static_cast<int>(std::lround(kWidth * 0.5f + (lamp_x(i) + 1.1f) * pixels_per_unit));
    EXPECT_LT(pixel(rgba, between, kHeight / 2).r, 0.1f) << "dark past lamp " << i;
  }
}

TEST(RenderSmoke, TheOverlayLineShowsYellowTextOnADarkBoxAtTheTopLeft) {
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;
  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  t.load([](Scene& s) {
    s.create_object("camera").add<engine::Camera>();
    engine::RenderWorld::in(s).sky_color = glm::vec3(1.0f);  // white behind the box
  });
  t.frame();
  // The text stays set in the renderer from one render to the next, so it has to be set before
  // rendering and is cleared by an empty string further down.
  renderer.value()->set_overlay_text("60 fps 16.7 ms");
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);
  int dark = 0;
  int yellow = 0;
  // The area scanned is 95 x 24 pixels at the top left, 2280 in all. The counts asked for are far
  // lower, so the test does not depend on the exact width of the text.
  for (int y = 5; y < 29; ++y) {
    for (int x = 5; x < 100; ++x) {
      const glm::vec3 p = pixel(rgba, x, y);
      // A comparison adds 0 or 1. White sky counts as neither: its red is too high for dark and
      // its blue too high for yellow.
      dark += p.r < 0.5f && p.b < 0.5f;
      yellow += p.r > 0.8f && p.g > 0.8f && p.b < 0.6f;
    }
  }
  EXPECT_GT(dark, 500) << "the box behind the line";
  EXPECT_GT(yellow, 50) << "the glyphs";
  EXPECT_GT(pixel(rgba, 200, 100).b, 0.9f) << "nothing else covers the sky";
  renderer.value()->set_overlay_text("");
  renderer.value()->render(t.scene(), kWidth, kHeight);
  // The probe lies within the area scanned for the box, so a box drawn without text would still be
  // noticed.
  EXPECT_GT(pixel(renderer.value()->read_pixels(kWidth, kHeight), 10, 15).b, 0.9f) << "an empty line shows nothing";
}

TEST(RenderSmoke, AMaskCutsTheUiAtItsRectOnScreen) {
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;

  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  t.load([](Scene& s) {
    s.create_object("camera").add<engine::Camera>();
    Object& canvas = s.create_object("canvas");
    canvas.add<engine::Canvas>();  // 720 canvas units on 180 pixels: a quarter scale
    Object& mask = s.create_object("mask", &canvas);
    mask.add<engine::RectTransform>().place({0, 0}, {400, 200}, {400, 320}, {0, 0});  // pixels 100..200 x 50..130
    mask.add<engine::RectMask>();
    Object& sheet = s.create_object("sheet", &mask);  // covers the whole screen, but for the mask
    // The position is relative to the mask: -400, -200 cancels the mask's own offset, and the
    // sheet starts at the canvas corner. Without clipping, every probe below would be green.
    sheet.add<engine::RectTransform>().place({0, 0}, {-400, -200}, {1280, 720}, {0, 0});
    sheet.add<engine::Image>().color = {0.1f, 0.9f, 0.1f, 1.0f};
  });
  t.frame();
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);
  struct Probe {
    int x, y;
    bool green;
    const char* where;
  };
  // Two probes sit one or two pixels inside opposite corners, where a mask placed or scaled
  // wrongly shows first. The four outside ones cover a side each, as every edge could fail to cut
  // by itself.
  const Probe probes[] = {{150, 90, true, "inside"},
                          {101, 51, true, "just inside the top left"},
                          {198, 128, true, "just inside the bottom right"},
                          {50, 90, false, "left"},
                          {250, 90, false, "right"},
                          {150, 20, false, "above"},
                          {150, 160, false, "below"}};
  for (const Probe& p : probes) {
    EXPECT_EQ(pixel(rgba, p.x, p.y).g > 0.8f, p.green) << p.where;
  }
}

}  // namespace

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/quality.hpp"

namespace {

// Where a world point lands in the picture of a camera with the renderer's projection.
glm::ivec2 project(const Object& camera, float fov, glm::vec3 p) {
  // Built from position and rotation alone, without the camera's scale.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position()) * glm::mat4_cast(camera.rotation());
  // The camera looks along +z, but glm::perspective expects the view along -z, so z is mirrored
  // after the world has been brought into camera space.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
  // The field of view and the aspect ratio must match those of the renderer. The near and far
  // planes change only the depth, not where the point lands.
  const glm::vec4 clip = glm::perspective(glm::radians(fov), float(kWidth) / float(kHeight), 0.05f, 400.0f) * view *
                         glm::vec4(p, 1.0f);
  // Dividing by w is meaningful only for a point in front of the camera; w is its distance along
  // the view.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Clip space runs upwards and picture rows downwards, so y is negated: the middle (0, 0) gives
  // (160, 90), and y = 1 gives row 0.
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
}

float brightness(const std::vector<std::uint8_t>& rgba, glm::ivec2 at) {
  const glm::vec3 c = pixel(rgba, at.x, at.y);
  return (c.r + c.g + c.b) / 3.0f;
}

// A box hangs over a white floor under a high sun: from medium quality up its shadow lies
// on the floor under it, soft-edged; at low there are no shadows at all.
TEST(RenderSmoke, TheSunsShadowFallsUnderABoxFromMediumQualityUp) {
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;
  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  Object* camera = nullptr;
  t.load([&](Scene& s) {
    engine::RenderWorld::in(s).fog = false;
    camera = &s.create_object("camera");
    camera->set_local_position({0, 8, -8});
    camera->set_local_rotation(engine::look_rotation({0, -8, 8}));
    camera->add<engine::Camera>().main = true;
    Object& sun = s.create_object("sun");
    // The sun leans slightly: over the box's height of 2 the shadow moves by 2 * 0.05 = 0.1 in x
    // and 2 * 0.02 = 0.04 in z. That is why the probe under the box aims at x = 3.1.
    sun.set_local_rotation(engine::look_rotation({0.05f, -1.0f, 0.02f}));
    sun.add<engine::Light>().kind = engine::Light::Kind::directional;
    Object& floor = s.create_object("floor");
    floor.set_local_scale({40, 1, 40});
    floor.add<engine::MeshRenderer>(engine::meshes::plane(), engine::make_material({0.8f, 0.8f, 0.8f, 1.0f}));
    Object& box = s.create_object("box");
    box.set_local_position({3, 2, 0});
    box.set_local_scale({1.5f, 0.5f, 1.5f});
    box.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({0.2f, 0.2f, 0.8f, 1.0f}));
  });
  t.frame();
  const glm::ivec2 under = project(*camera, 60.0f, {3.1f, 0, 0.05f});
  // This spot lies on the other side at nearly the same distance from the camera, so without a
  // shadow both should look alike.
  const glm::ivec2 open = project(*camera, 60.0f, {-3.0f, 0, 0});
  // Given a unit box, the shadow reaches 0.75 from its middle. The probe at 1.3 leaves about half
  // a unit for the soft edge and still catches a shadow that spreads too far.
  const glm::ivec2 edge_out = project(*camera, 60.0f, {3.1f + 1.3f, 0, 0.05f});
  for (auto q : {engine::GraphicsQuality::low, engine::GraphicsQuality::medium, engine::GraphicsQuality::high}) {
    SCOPED_TRACE(static_cast<int>(q));
    // One renderer goes through all the levels, so changing the quality between two renders has to
    // take full effect on the next picture.
    renderer.value()->set_quality(q);
    renderer.value()->render(t.scene(), kWidth, kHeight);
    const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);
    const float shade = brightness(rgba, under);
    const float lit = brightness(rgba, open);
    if (q == engine::GraphicsQuality::low) {
      EXPECT_NEAR(shade, lit, 0.05f) << "no shadows at low";
    } else {
      // Compared with the lit floor of the same picture, so a difference in overall brightness
      // between the levels does not matter.
      EXPECT_LT(shade, 0.6f * lit) << "the shadow under the box";
      EXPECT_NEAR(brightness(rgba, edge_out), lit, 0.05f) << "and none beside it";
    }
  }
}

// With a sky gradient the top of the picture takes the overhead colour and the horizon its
// own; the grade's tone mapping keeps the colours in range.
TEST(RenderSmoke, TheSkyRunsFromTheHorizonColourUpToTheOverheadColour) {
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;
  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  t.load([](Scene& s) {
    auto& world = engine::RenderWorld::in(s);
    world.sky_gradient = true;
    world.sky_color = {0.1f, 0.2f, 0.8f};
    world.horizon_color = {0.9f, 0.6f, 0.3f};
    // Clouds would mix their own colour into the rows probed below.
    world.cloud_cover = 0.0f;
    Object& camera = s.create_object("camera");
    // The view is tilted up by about 29 degrees. With 30 degrees to either side of the centre, the
    // bottom edge lies about one degree below level and the top nearly 59 degrees above it.
    camera.set_local_rotation(engine::look_rotation({0, 0.55f, 1}));  // the horizon near the bottom edge
    camera.add<engine::Camera>().main = true;
  });
  t.frame();
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);
  const glm::vec3 top = pixel(rgba, kWidth / 2, 2);
  const glm::vec3 low = pixel(rgba, kWidth / 2, kHeight - 3);
  EXPECT_GT(top.b, top.r) << "overhead: the blue";
  EXPECT_GT(low.r, low.b) << "towards the horizon: the warm colour";
  // The two colours differ by 0.8 in red, so a clear step must remain after tone mapping; a sky of
  // one flat colour would fail.
  EXPECT_GT(low.r, top.r + 0.2f);
}

TEST(RenderSmoke, AStoredQualityReadsAsItsLevelAndAnythingElseAsTheDefault) {
  using Q = engine::GraphicsQuality;
  // A preference that was never written reads as 0, so 0 must mean the default and the levels
  // start at 1. Values outside 1 to 3, such as 4 or -1, fall back as well.
  const struct {
    int stored;
    Q read;
  } cases[] = {{0, Q::medium}, {1, Q::low}, {2, Q::medium}, {3, Q::high}, {4, Q::medium}, {-1, Q::medium}};
  for (const auto& c : cases) EXPECT_EQ(engine::quality_from_stored(c.stored, Q::medium), c.read) << c.stored;
  // The fallback here is high, so a low or medium that was not recognised on its way back would
  // show up as high.
  for (Q q : {Q::low, Q::medium, Q::high}) EXPECT_EQ(engine::quality_from_stored(engine::stored_value_of(q), Q::high), q);
  EXPECT_EQ(engine::settings_of(Q::low).shadow_map_size, 0) << "low draws no shadows";
  EXPECT_GT(engine::settings_of(Q::high).shadow_map_size, engine::settings_of(Q::medium).shadow_map_size);

  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;
  EXPECT_EQ(renderer.value()->quality(), renderer.value()->default_quality());
  // Which kind of renderer runs depends on the machine, so the level is pinned only when drawing
  // is done in software.
  if (renderer.value()->software_rasteriser()) {
    EXPECT_EQ(renderer.value()->default_quality(), Q::low);
  }
}

}  // namespace

namespace {

// At low quality the 3D picture is drawn at three quarters and stretched over the frame: the
// scene lands where it does at full size, the right way up; the HUD stays at full
// resolution, its thin lines as crisp as ever.
TEST(RenderSmoke, AReducedScenePictureIsStretchedOverTheFrameAndTheHudStaysSharp) {
  auto window = engine::GlWindow::open("smoke", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;
  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  t.load([](Scene& s) {
    engine::RenderWorld::in(s).fog = false;
    Object& camera = s.create_object("camera");
    camera.add<engine::Camera>().main = true;
    // A red block filling the upper right of the view, unlit so that only its place counts.
    Object& block = s.create_object("block");
    // Seen from the origin, the block's front face covers about columns 174 to 287 and rows 28 to
    // 84. The probe at (230, 55) is well inside it, and its mirror image at row 125 is clear of
    // it.
    block.set_local_position({2.5f, 1.2f, 6});
    block.set_local_scale({4, 2, 1});
    block.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({1, 0, 0, 1}, true));
    // A white line one pixel wide: 4 canvas units at a quarter scale, at pixel column 40.
    Object& canvas = s.create_object("canvas");
    canvas.add<engine::Canvas>();
    Object& line = s.create_object("line", &canvas);
    // On screen the line fills column 40 from row 100 to 150, so the rows 110 and 130 probed at
    // the end both cross it.
    line.add<engine::RectTransform>().place({0, 0}, {160, 400}, {4, 200}, {0, 0});
    line.add<engine::Image>().color = {1, 1, 1, 1};
  });
  t.frame();
  auto red = [](const std::vector<std::uint8_t>& rgba, int x, int y) {
    const glm::vec3 c = pixel(rgba, x, y);
    return c.r > 0.6f && c.g < 0.3f;
  };
  renderer.value()->set_quality(engine::GraphicsQuality::high);
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto full = renderer.value()->read_pixels(kWidth, kHeight);
  renderer.value()->set_quality(engine::GraphicsQuality::low);
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto low = renderer.value()->read_pixels(kWidth, kHeight);

  int samples = 0;
  int agree = 0;
  int red_samples = 0;
  // A grid of 33 x 23 points, 759 in all. It starts at column 60 to keep the line out of the
  // comparison of the 3D picture.
  for (int y = 2; y < kHeight; y += 8) {
    for (int x = 60; x < kWidth; x += 8) {  // right of the line
      ++samples;
      agree += red(full, x, y) == red(low, x, y) ? 1 : 0;
      red_samples += red(full, x, y) ? 1 : 0;
    }
  }
  // The bounds keep the agreement below from being empty: two pictures without the block, or red
  // all over, would also agree everywhere.
  EXPECT_GT(red_samples, samples / 16) << "the block shows";
  EXPECT_LT(red_samples, samples / 2);
  // More than 721 of the 759 points must match. Up to 37 may differ, since the outline of the
  // block shifts a little when it is drawn smaller and stretched.
  EXPECT_GT(agree, samples * 95 / 100) << "the reduced picture covers the frame as the full one does";
  EXPECT_TRUE(red(low, 230, 55)) << "upper right: the block, right way up";
  EXPECT_FALSE(red(low, 230, kHeight - 55)) << "lower right: none";

  for (int y : {110, 130}) {
    EXPECT_GT(pixel(low, 40, y).g, 0.95f) << "the line's own column is white";
    // Had the line been drawn into the reduced picture, it would be three quarters of a pixel wide
    // there and smeared over its neighbours by the stretching.
    EXPECT_LT(pixel(low, 38, y).g, pixel(low, 40, y).g - 0.1f) << "and it does not bleed";
    EXPECT_LT(pixel(low, 42, y).g, pixel(low, 40, y).g - 0.1f);
  }
}

}  // namespace
