// The level scene drawn offscreen: three variants' play screens and the failed and cleared
// screens come out as pictures with the scene and the UI in them.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render_gl/gl_window.hpp"
#include "engine/render/components.hpp"
#include "engine/render_gl/renderer.hpp"
#include "level_fixture.hpp"
#include "scratch_folder.hpp"

namespace {

// Draws levels offscreen at 640x360 and asks of each picture only that enough of it differs from
// its top-left pixel, which catches a blank or flat result but not a wrong one. Tests build a
// level, bring it to a chosen moment by running frames and setting fields or static flags, then
// pass the pixels from shoot() to variety(). The LevelRender fixture supplies the window and
// renderer to all of them.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The share of pixels that differ clearly from the top-left pixel: 0 for a blank picture.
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

// An offscreen window and renderer; every picture also goes to level-screens/ in the
// temporary folder, to be looked at.
class LevelRender : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = engine::GlWindow::open("level", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
    ASSERT_TRUE(opened) << opened.error().message;
    window_ = std::move(opened.value());
    auto made = engine::Renderer::create();
    ASSERT_TRUE(made) << made.error().message;
    renderer_ = std::move(made.value());
    renderer_->set_quality(engine::GraphicsQuality::high);  // pictures to look at, shadows and all
    dir_ = test::scratch_path("level-screens");
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    renderer_.reset();  // GL objects before their context
    window_.reset();
  }
  std::vector<std::uint8_t> shoot(test::Level& l, const std::string& name) {
    l.t.engine.set_screen_size(kWidth, kHeight);
    renderer_->render(l.scene(), kWidth, kHeight);
    auto pixels = renderer_->read_pixels(kWidth, kHeight);
    EXPECT_TRUE(engine::write_png((dir_ / (name + ".png")).string(), kWidth, kHeight, pixels));
    return pixels;
  }

 private:
  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::filesystem::path dir_;
};

TEST_F(LevelRender, PlayFailedAndClearedScreensRender) {
  for (int level : {0, 3, 6}) {
    // The same number picks level and weapon, so three levels and three rigs are covered in three
    // pictures.
    test::Level l(level, level);
    l.seconds(0.5);
    EXPECT_GT(variety(shoot(l, "play-level" + std::to_string(level))), 0.2) << level;
  }
  test::Level lost(4, 8);
  lost.seconds(0.2);
  lost.power().set_fill_amount(0.0f);
  // The failed screen follows the loss by 4 s, so 4.2 s lands just after it.
  lost.seconds(4.2);
  EXPECT_EQ(lost.shown_screen(), GamEPlaY::kFailedScreen);
  EXPECT_GT(variety(shoot(lost, "failed")), 0.2);
  test::Level won(1);
  won.seconds(0.2);
  // Meets the target by copying it into the count, whatever this level's target is.
  won.counter().count = won.counter().finalcount;
  won.seconds(4.7);
  EXPECT_EQ(won.shown_screen(), GamEPlaY::kClearedScreen);
  EXPECT_GT(variety(shoot(won, "cleared")), 0.2);
}

}  // namespace

#include "engine/nav/nav_agent.hpp"
#include "game/BL_RandomBot.hpp"
#include "engine/ui/widgets.hpp"
#include "game/EnemyPower.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/enemyAttack.hpp"
#include "game/playerPowerIncrese.hpp"

namespace {

TEST_F(LevelRender, CreaturesHuntingAndAHealingZoneRender) {
  test::Level hunt(4);
  hunt.t.engine.set_screen_size(kWidth, kHeight);
  hunt.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
  hunt.seconds(0.3);
  const auto& kinds = game::creature_templates();
  const engine::Template* order[] = {&kinds.walker, &kinds.runner, &kinds.brute, &kinds.walker, &kinds.runner};
  // In a line across the first view, 9 to 12 units ahead of the player, facing him.
  const glm::vec3 feet = hunt.scene().find_with_tag("Player")->position() * glm::vec3(1, 0, 1);
  glm::vec3 ahead = engine::Camera::main_of(hunt.scene())->object().forward();
  ahead = glm::normalize(glm::vec3(ahead.x, 0, ahead.z));
  const glm::vec3 side = glm::cross(ahead, glm::vec3(0, 1, 0));
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 at = feet + ahead * (12.0f - static_cast<float>(i % 2) * 3.0f) +
                         side * (static_cast<float>(i - 2) * 2.5f);
    hunt.scene().instantiate(*order[i], at, engine::look_rotation(feet - at));
  }
  hunt.frames(1);
  std::vector<engine::Object*> hunters;
  for (enemyAttack* a : hunt.scene().find_all<enemyAttack>()) {
    a->bullet = true;
    hunters.push_back(&a->object());
  }
  hunt.seconds(0.9);
  // One falls, one flinches, the rest come on.
  ASSERT_EQ(hunters.size(), 5u);
  auto& dying = *hunters[3]->get<EnemyPower>();
  while (dying.powerBar->fill_amount() > 0.0f) dying.enemyPowerFunction(dying.bullet_power);
  auto& hurt = *hunters[1]->get<EnemyPower>();
  hurt.enemyPowerFunction(hurt.bullet_power);
  hunt.seconds(0.06);
  hurt.enemyPowerFunction(hurt.bullet_power);
  hunt.seconds(0.3);
  EXPECT_GT(variety(shoot(hunt, "creatures")), 0.2);

  test::Level heal(0);
  heal.t.engine.set_screen_size(kWidth, kHeight);
  heal.seconds(0.3);
  auto* zone = heal.scene().find_first<playerPowerIncrese>();
  ASSERT_NE(zone, nullptr);
  heal.scene().find_with_tag("Player")->set_position(zone->object().position() + glm::vec3(0, 0, -6));
  heal.seconds(0.2);
  zone->Power_Txt->set_active(true);  // as while it heals
  heal.frames(1);
  EXPECT_GT(variety(shoot(heal, "healing-zone")), 0.2);
}

}  // namespace

#include "game/gunHandler.hpp"

namespace {

TEST_F(LevelRender, TheRigFromTheHipAimingReloadingAndItsImpacts) {
  test::Level l(0, 0);
  l.t.engine.set_screen_size(kWidth, kHeight);
  l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
  l.seconds(0.8);
  // A creature stands in the line of fire, 9 units ahead.
  const glm::vec3 eye = engine::Camera::main_of(l.scene())->object().position();
  engine::Object& target = l.scene().instantiate(game::creature_templates().walker, {eye.x - 0.1f, 0, eye.z + 9},
                                                 glm::quat(0, 0, 1, 0));
  l.frames(1);
  target.get<engine::NavAgent>()->set_enabled(false);
  target.get<BL_RandomBot>()->set_enabled(false);
  target.get<enemyAttack>()->set_enabled(false);
  l.seconds(0.2);
  EXPECT_GT(variety(shoot(l, "rig-hip")), 0.2) << "rig-hip";
  gunHandler::fire = true;
  l.frames(4);  // the shot, the bullet's flight, the blood
  EXPECT_GT(variety(shoot(l, "rig-fire-blood")), 0.2) << "rig-fire-blood";
  l.seconds(0.6);
  gunHandler::zoom = true;
  l.seconds(0.6);
  EXPECT_GT(variety(shoot(l, "rig-aim")), 0.2) << "rig-aim";
  gunHandler::zoom = false;
  gunHandler::reload = true;
  l.seconds(0.5);
  EXPECT_GT(variety(shoot(l, "rig-reload")), 0.2) << "rig-reload";
}

}  // namespace
