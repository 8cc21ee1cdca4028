// The menu scene drawn offscreen at a desktop's and a phone's size: every screen comes out
// as a picture with the world and the UI in it. The pictures also go to menu-screens/ in the
// temporary folder, to be looked at (the README's come from there).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/scene.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "engine/ui/widgets.hpp"
#include "game/content/menu_scene.hpp"
#include "game/content/scenes.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/statics.hpp"
#include "level_fixture.hpp"
#include "scratch_folder.hpp"

namespace {

// Draws every menu screen and the level's pause offscreen at two sizes, reads the pixels back and
// requires a minimum share of them to differ from the top-left pixel, so a blank picture fails. A
// pixel counts when its red, green and blue differences add up to more than 30; alpha is ignored.
// Each picture is written as a PNG and kept in shots_, in the order of the shoot calls, and the
// last step joins the kept ones into one sheet. The window must be open before the renderer is
// made and must outlive it.
double variety(const std::vector<std::uint8_t>& rgba) {
  int different = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    int d = 0;
    for (int k = 0; k < 3; ++k)
      d += std::abs(int(rgba[i + static_cast<std::size_t>(k)]) - int(rgba[static_cast<std::size_t>(k)]));
    different += d > 30;
  }
  return static_cast<double>(different) / static_cast<double>(rgba.size() / 4);
}

struct Size {
  int width;
  int height;
  const char* tag;
};

class MenuRender : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const Size size = GetParam();
    auto opened = engine::GlWindow::open("menu", size.width, size.height, engine::GlWindow::Mode::offscreen);
    ASSERT_TRUE(opened) << opened.error().message;
    window_ = std::move(opened.value());
    auto made = engine::Renderer::create();
    ASSERT_TRUE(made) << made.error().message;
    renderer_ = std::move(made.value());
    dir_ = test::scratch_path("menu-screens");
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The renderer goes first because its GL objects can be released only while the window's
    // context still exists.
    renderer_.reset();
    window_.reset();
    game::reset_statics();
  }
  // `least`: the share of pixels that must differ from the corner (the loading screen is dark).
  void shoot(engine::Scene& scene, const std::string& name, double least = 0.3) {
    const Size size = GetParam();
    renderer_->render(scene, size.width, size.height);
    auto pixels = renderer_->read_pixels(size.width, size.height);
    EXPECT_GT(variety(pixels), least) << name;
    EXPECT_TRUE(engine::write_png((dir_ / (name + "-" + size.tag + ".png")).string(), size.width, size.height, pixels));
    // The pixels are moved away here, so the measuring and the writing have to come before.
    shots_.push_back(std::move(pixels));
  }
  // The pictures so far, shrunk by `factor`, two to a row, as one sheet.
  void write_sheet(const std::string& name, int factor) {
    const Size size = GetParam();
    const int cw = size.width / factor;
    const int ch = size.height / factor;
    // Rounds up, so five pictures take three rows; the unused cell keeps the zeros the sheet
    // starts with.
    const int rows = static_cast<int>((shots_.size() + 1) / 2);
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(2 * cw * rows * ch * 4), 0);
    for (std::size_t n = 0; n < shots_.size(); ++n) {
      const int ox = static_cast<int>(n % 2) * cw;
      const int oy = static_cast<int>(n / 2) * ch;
      for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
          for (int k = 0; k < 4; ++k) {
            // Each sheet pixel is the mean of a factor by factor block, taken per channel. With
            // factor 3 the sum is at most 9 * 255 = 2295, which would not fit a byte, hence the
            // int.
            int sum = 0;
            for (int dy = 0; dy < factor; ++dy) {
              for (int dx = 0; dx < factor; ++dx) {
                sum += shots_[n][static_cast<std::size_t>(((y * factor + dy) * size.width + x * factor + dx) * 4 + k)];
              }
            }
            // A sheet row is two cells wide, so the stride is 2 * cw, not the width of the source
            // picture.
            sheet[static_cast<std::size_t>(((oy + y) * 2 * cw + ox + x) * 4 + k)] = static_cast<std::uint8_t>(
                sum / (factor * factor));
          }
        }
      }
    }
    EXPECT_TRUE(engine::write_png((dir_ / (name + "-" + size.tag + ".png")).string(), 2 * cw, rows * ch, sheet));
  }
  std::vector<std::vector<std::uint8_t>> shots_;

  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::filesystem::path dir_;
};

TEST_P(MenuRender, EveryMenuScreenAndThePauseRender) {
  game::reset_statics();
  test::TestEngine t;
  t.engine.set_screen_size(GetParam().width, GetParam().height);
  // The locks and the owned weapon are stored before the scene loads, so the menu starts with
  // them.
  t.prefs.write_int(game::keys::lock(1), 1);
  t.prefs.write_int(game::keys::lock(2), 1);
  t.prefs.write_int(game::keys::weapon(3), 1);
  t.prefs.write_int(game::keys::kSelectWeapon, 3);
  game::register_scenes(t.engine);
  t.engine.load_scene(game::kMenuSceneIndex);
  t.frames(60, 1.0 / 60);
  menucode& m = *t.scene().find_first<menucode>();
  shoot(t.scene(), "home");
  m.goTOLevels();
  m.onClick_btn(1);
  t.frames(2, 1.0 / 60);
  shoot(t.scene(), "levels");
  m.ScreenChange(game::kShopScreen);
  menucode::Weapon_num = 3;
  t.frames(30, 1.0 / 60);
  shoot(t.scene(), "shop-owned");
  menucode::Weapon_num = 9;
  // Weapon 9 costs 9 * 150 = 1350, so 400 coins are refused. The 20 frames that follow take a
  // third of a second, well inside the notice's two seconds.
  t.prefs.write_int(game::keys::kGameScore, 400);
  m.BuyFunction();
  t.frames(20, 1.0 / 60);
  shoot(t.scene(), "shop-locked-notice");
  m.ScreenChange(game::kSettingsScreen);
  t.frames(2, 1.0 / 60);
  shoot(t.scene(), "settings");
  m.NextLvlbtn();
  // One second is short of the three after which the level loads, so the loading screen is still
  // up. Its limit of 0.005 asks for 4608 differing pixels at 1280x720.
  t.frames(60, 1.0 / 60);
  shoot(t.scene(), "loading", 0.005);
  shots_.pop_back();  // the sheet shows the pause in its place
  game::reset_statics();
  test::Level l(3, 1);
  // The Level has an engine of its own, so the size given to the menu's engine does not reach it.
  l.t.engine.set_screen_size(GetParam().width, GetParam().height);
  l.seconds(1.0);
  l.t.input.key_down(engine::Key::Escape);
  l.frames(1);
  l.t.input.key_up(engine::Key::Escape);
  l.frames(2);
  shoot(l.scene(), "pause");
  // Factor 2 makes cells of 640x360 and factor 3 cells of 800x360; both divide their size without
  // a remainder.
  write_sheet("menu-sheet", GetParam().width == 1280 ? 2 : 3);
}

// The tag becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, MenuRender, ::testing::Values(Size{1280, 720, "1280x720"}, Size{2400, 1080, "2400x1080"}),
                         [](const auto& p) { return std::string(p.param.tag); });

}  // namespace
