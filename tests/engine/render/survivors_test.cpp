// Objects kept across a scene load are still drawn, and still take touches, in the scene
// they moved to.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "test_engine.hpp"

namespace {

using engine::Object;
using engine::Scene;

// Moves objects from one scene to the next and checks that the systems of the new scene take them
// over. Each test registers a second scene, builds the first with an object marked to be kept,
// runs a frame, asks for the load and runs another frame before it looks at anything. One test
// then inspects the new scene's render lists and a rendered pixel; the other sends a touch and
// needs no window.
constexpr int kWidth = 160;
constexpr int kHeight = 90;

// Used both inside the first scene and as the whole of the second, so the camera stands in the
// same place after the load and the kept cube is still in the middle of the picture.
void camera_and_sun(Scene& s) {
  Object& camera = s.create_object("camera");
  camera.set_local_position({0, 1, -5});
  camera.add<engine::Camera>().main = true;
  Object& sun = s.create_object("sun");
  sun.set_local_rotation(engine::look_rotation({-0.3f, -1.0f, 0.5f}));
  sun.add<engine::Light>().kind = engine::Light::Kind::directional;
}

TEST(RenderSurvivors, AKeptCubeIsStillDrawnAfterALoad) {
  auto window = engine::GlWindow::open("survivors", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  ASSERT_TRUE(window) << window.error().message;
  auto renderer = engine::Renderer::create();
  ASSERT_TRUE(renderer) << renderer.error().message;

  test::TestEngine t;
  t.engine.set_screen_size(kWidth, kHeight);
  t.engine.register_scene(1, "next", camera_and_sun);
  engine::MeshRenderer* cube = nullptr;
  t.load([&](Scene& s) {
    camera_and_sun(s);
    Object& kept = s.create_object("kept");
    kept.set_local_position({0, 1, 0});
    cube = &kept.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({0.9f, 0.1f, 0.1f, 1.0f}));
    // Only the cube is marked; the first scene's camera and sun are left to go with it, which the
    // camera count below confirms.
    s.keep_across_loads(kept);
  });
  t.frame();
  t.engine.load_scene(1);
  t.frame();

  // Looked up again after the load, because t.scene() is now the second scene with its own lists.
  const auto& drawn = engine::RenderWorld::in(t.scene()).renderers;
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), cube), drawn.end()) << "the new scene draws the survivor";
  EXPECT_EQ(engine::RenderWorld::in(t.scene()).cameras.size(), 1u) << "only the new scene's camera";
  renderer.value()->render(t.scene(), kWidth, kHeight);
  const auto rgba = renderer.value()->read_pixels(kWidth, kHeight);
  const auto i = static_cast<std::size_t>((kHeight / 2 * kWidth + kWidth / 2) * 4);
  // Raw bytes here: 80 of 255 is about 0.31 and 50 about 0.2.
  EXPECT_GT(rgba[i], 80) << "the cube is red in the middle of the picture";
  EXPECT_LT(rgba[i + 1], 50);
}

TEST(UiSurvivors, AKeptButtonStillTakesTouchesInASceneWithoutACanvasOfItsOwn) {
  test::TestEngine t;
  t.engine.set_screen_size(1280, 720);
  t.engine.register_scene(1, "next", [](Scene& s) { s.create_object("empty"); });
  int clicks = 0;
  t.load([&](Scene& s) {
    Object& canvas = s.create_object("overlay");
    canvas.add<engine::Canvas>();
    Object& button = s.create_object("close", &canvas);
    button.add<engine::RectTransform>().place({0, 0}, {0, 0}, {200, 200}, {0, 0});
    button.add<engine::Image>();
    button.add<engine::Button>().on_click.push_back([&] { ++clicks; });
    // Keeping the canvas takes its child button along.
    s.keep_across_loads(canvas);
  });
  t.frame();
  t.engine.load_scene(1);
  t.frame();
  t.input.touch_down(1, {50, 50});
  // A frame follows the press and another the release, so each reaches the UI on its own. Exactly
  // one click means the button was neither lost nor registered twice.
  t.frame();
  t.input.touch_up(1, {50, 50});
  t.frame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
