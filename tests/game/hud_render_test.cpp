// The HUD drawn offscreen on four screen shapes: a fight with a hit marker and the hurt edge,
// the loss and the clear. Every picture also goes to hud-screens/ in the temporary folder, to
// be looked at.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "game/CombatFeedback.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/signals.hpp"
#include "level_fixture.hpp"
#include "scratch_folder.hpp"

namespace {

using feedback = game::signals::feedback;

struct Size {
  int w, h;
};
// Width then height, from a wide 2400x1080 to a 1080x1920 that is taller than it is wide.
constexpr Size kSizes[] = {{2400, 1080}, {1280, 720}, {1024, 768}, {1080, 1920}};

// Rows are packed with four bytes a pixel and row 0 is the top of the picture. In a 1280-wide
// image, (640, 8) starts at byte (8 * 1280 + 640) * 4 = 43520. Alpha is dropped and nothing checks
// the range, so x and y must lie inside the picture.
glm::vec3 pixel(const std::vector<std::uint8_t>& rgba, int w, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

// Each test runs once per size: SetUp opens an offscreen window and a renderer, level() loads a
// scene laid out for that size, and shoot() draws it as it stands.
class HudRender : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const Size s = GetParam();
    auto opened = engine::GlWindow::open("hud", s.w, s.h, engine::GlWindow::Mode::offscreen);
    ASSERT_TRUE(opened) << opened.error().message;
    window_ = std::move(opened.value());
    auto made = engine::Renderer::create();
    ASSERT_TRUE(made) << made.error().message;
    renderer_ = std::move(made.value());
    dir_ = test::scratch_path("hud-screens");
    std::filesystem::create_directories(dir_);
  }
  // The renderer goes before the window, whose GL context it needs to free its resources. After a
  // failed SetUp either may be null, which reset() accepts.
  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }
  // Runs no frame itself, so a changed value must be followed by frames() before it can show. The
  // size in the name keeps the runs from overwriting each other.
  std::vector<std::uint8_t> shoot(test::Level& l, const std::string& name) {
    const Size s = GetParam();
    renderer_->render(l.scene(), s.w, s.h);
    auto pixels = renderer_->read_pixels(s.w, s.h);
    const std::string file = name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    EXPECT_TRUE(engine::write_png((dir_ / file).string(), s.w, s.h, pixels));
    return pixels;
  }
  test::Level& level(int n) {
    level_ = std::make_unique<test::Level>(n);
    // Level's constructor sets 1280x720, so the real size has to come after it.
    level_->t.engine.set_screen_size(GetParam().w, GetParam().h);
    return *level_;
  }

 private:
  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::filesystem::path dir_;
  std::unique_ptr<test::Level> level_;
};

TEST_P(HudRender, AFightWithAHitMarkerAndTheHurtEdge) {
  const Size s = GetParam();
  test::Level& l = level(0);
  const int strikes = feedback::strikes;
  // Gives up after 1000 frames, 20 seconds of play.
  for (int i = 0; i < 1000 && feedback::strikes == strikes; ++i) l.frames(1);  // the first creature strikes
  ASSERT_NE(feedback::strikes, strikes);
  l.frames(3);
  // The counters are raised directly, so no shot has to land; the next frame lets the HUD notice.
  ++feedback::hits;
  ++feedback::headshots;
  l.frames(1);
  const auto rgba = shoot(l, "fight");
  // Each hurt edge that shows (the side of each striker) is red in the middle of its band.
  const CombatFeedback& hud = *l.scene().find_first<CombatFeedback>();
  const struct {
    CombatFeedback::Edge edge;
    int x, y;
  } bands[] = {{CombatFeedback::kFront, s.w / 2, 8},
               {CombatFeedback::kBack, s.w / 2, s.h - 8},
               {CombatFeedback::kLeft, 8, s.h / 2},
               {CombatFeedback::kRight, s.w - 8, s.h / 2}};
  int shown = 0;
  for (const auto& b : bands) {
    if (!hud.edge_shown(b.edge)) continue;
    ++shown;
    const glm::vec3 p = pixel(rgba, s.w, b.x, b.y);
    EXPECT_GT(p.r, p.g + 0.25f) << "hurt edge " << b.edge;
  }
  // Without this, the loop could skip every edge and still pass.
  EXPECT_GE(shown, 1);
  EXPECT_EQ(hud.shown_marker(), CombatFeedback::kHeadshotMarker);
}

TEST_P(HudRender, TheLossAndTheClearReadDifferently) {
  const Size s = GetParam();
  {
    test::Level& l = level(0);
    l.seconds(1.0);
    feedback::shots += 6;
    feedback::hits += 2;
    l.counter().count = 1;
    l.seconds(3.0);
    l.power().set_fill_amount(0.0f);
    l.frames(2);
    shoot(l, "interlude-loss");
    // 4.1 s is 205 frames, enough to pass from the interlude to the failed screen.
    l.seconds(4.1);
    ASSERT_EQ(l.shown_screen(), GamEPlaY::kFailedScreen);
    shoot(l, "failed");
  }
  {
    test::Level& l = level(2);
    l.seconds(1.0);
    feedback::shots += 12;
    feedback::hits += 10;
    feedback::headshots += 4;
    for (int i = 0; i < 3000; ++i) {  // a minute of play that the player survives
      // Refilled before each frame, so strikes cannot add up to a loss.
      l.power().set_fill_amount(0.8f);
      l.frames(1);
    }
    l.counter().count = l.counter().finalcount;
    l.seconds(4.7);
    ASSERT_EQ(l.shown_screen(), GamEPlaY::kClearedScreen);
    const auto rgba = shoot(l, "cleared");
    // The bottom-right corner, where the weapon would hang, shows the dimmed level only.
    const glm::vec3 corner = pixel(rgba, s.w, s.w * 3 / 4, s.h - 4);
    // White has length 1.73, so a grey must stay below about 0.35 to pass.
    EXPECT_LT(glm::length(corner - glm::vec3(0.0f)), 0.6f);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudRender, ::testing::ValuesIn(kSizes),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

}  // namespace
