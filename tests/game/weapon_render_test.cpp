// Each kind of weapon drawn offscreen from the hip, aiming and reloading, and a rocket's
// explosion among creatures; the pictures go to weapon-screens/ in the temporary folder, to
// be looked at.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nav/nav_agent.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/EnemyPower.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/content/weapon_content.hpp"
#include "game/effects.hpp"
#include "game/enemyAttack.hpp"
#include "level_fixture.hpp"
#include "scratch_folder.hpp"

namespace {

// The picture is 16:9, and the window, the engine's screen size, the renderer and the pixel
// read-back share this one size, so change it only here.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Gives each test its own offscreen GL context and renderer. The window has to open first, because
// the renderer makes its GL objects in that context. A failed ASSERT in SetUp skips the test body,
// but TearDown still runs, so it must cope with empty pointers.
class WeaponRender : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = engine::GlWindow::open("weapons", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
    ASSERT_TRUE(opened) << opened.error().message;
    window_ = std::move(opened.value());
    auto made = engine::Renderer::create();
    ASSERT_TRUE(made) << made.error().message;
    renderer_ = std::move(made.value());
    dir_ = test::scratch_path("weapon-screens");
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    renderer_.reset();  // GL objects before their context
    window_.reset();
  }
  // Draws the scene as the last frame left it and advances no time, so callers run the frames that
  // reach a pose beforehand.
  void shoot(test::Level& l, const std::string& name) {
    l.t.engine.set_screen_size(kWidth, kHeight);
    renderer_->render(l.scene(), kWidth, kHeight);
    const auto pixels = renderer_->read_pixels(kWidth, kHeight);
    EXPECT_TRUE(engine::write_png((dir_ / (name + ".png")).string(), kWidth, kHeight, pixels));
  }

 private:
  // Declared before the renderer because members are destroyed in reverse order, which also lets
  // the context go last.
  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::filesystem::path dir_;
};

struct Kind {
  int weapon;
  const char* name;
  double reload_pose;  // seconds into the reload for its picture
};

// A key pressed as a desktop player does: the on-screen controls step aside and the weapon
// shows whole.
void play_with_keys(test::Level& l) {
  l.t.input.key_down(engine::Key::Num1);
  l.frames(1);
  l.t.input.key_up(engine::Key::Num1);
  l.frames(1);
}

TEST_F(WeaponRender, EachKindFromTheHipAimingAndReloading) {
  for (const Kind& k : {Kind{0, "sniper", 0.5}, Kind{5, "bolt", 0.3}, Kind{8, "rocket", 0.7}}) {
    test::Level l(0, k.weapon);
    // A countdown far longer than the test keeps waves out of the pictures.
    l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    play_with_keys(l);
    l.seconds(2.0);
    shoot(l, std::string(k.name) + "-hip");
    // The gunHandler flags are static and not part of the Level, so each one set in this loop is
    // put back before the next kind.
    gunHandler::zoom = true;
    l.seconds(1.0);
    EXPECT_TRUE(l.gun().aiming());
    shoot(l, std::string(k.name) + "-aim");
    gunHandler::zoom = false;
    l.seconds(0.6);
    // The launcher reloads only by itself, after its shot.
    gunHandler::fire = k.weapon == 8;
    // Exactly one of the two flags is set: fire for weapon 8, reload for 0 and 5. The pose time
    // counts from the end of the single frame that follows.
    gunHandler::reload = k.weapon != 8;
    l.frames(1);
    gunHandler::fire = false;
    l.seconds(k.reload_pose);
    EXPECT_TRUE(l.gun().reloading()) << k.name;
    shoot(l, std::string(k.name) + "-reload");
    gunHandler::reload = false;
  }
}

TEST_F(WeaponRender, TheOtherHandSwingsTheKnife) {
  test::Level l(0, 0);
  l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
  play_with_keys(l);
  l.seconds(2.0);
  gunHandler::lftknife = true;
  l.seconds(0.18);
  shoot(l, "knife");
}

TEST_F(WeaponRender, ARocketExplodesAmongCreatures) {
  test::Level l(0, 10);
  l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
  l.seconds(1.0);
  engine::Object& eye = engine::Camera::main_of(l.scene())->object();
  glm::vec3 ahead = eye.forward();
  // Flattened so that the group stands level with the player however the eye is pitched; a view
  // straight up or down would leave nothing to normalize.
  ahead.y = 0.0f;
  ahead = glm::normalize(ahead);
  const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
  const glm::vec3 feet = l.scene().find_with_tag("Player")->position() - glm::vec3(0, 0.9f, 0);
  std::vector<engine::Object*> creatures;
  // One creature 7 units ahead, one on either side of it, and one 2 units further back, at 9.
  for (const glm::vec3 offset : {glm::vec3(0), side * 1.6f, side * -1.8f, side * 0.7f + ahead * 2.0f}) {
    engine::Object& c = l.scene().instantiate(game::creature_templates().walker, feet + ahead * 7.0f + offset,
                                              engine::look_rotation(-ahead));
    creatures.push_back(&c);
  }
  l.frames(1);
  // Switched off after their first frame so that the group keeps its spacing until the blast.
  for (engine::Object* c : creatures) {
    c->get<engine::NavAgent>()->set_enabled(false);
    c->get<BL_RandomBot>()->set_enabled(false);
    c->get<enemyAttack>()->set_enabled(false);
  }
  l.frames(1);
  // Aims above the feet of the middle creature, read after the frames in which it could still
  // move.
  const glm::vec3 target = creatures.front()->position() + glm::vec3(0, 0.8f, 0);
  const glm::vec3 from = eye.position() + ahead * 1.0f - glm::vec3(0, 0.2f, 0);
  l.scene().instantiate(game::rocket_template(10), from, engine::look_rotation(target - from));
  int frames = 0;
  // The cap turns a rocket that never explodes into a failed assertion instead of an endless loop.
  while (l.scene().find_first<Explosion>() == nullptr && frames < 100) {
    l.frames(1);
    ++frames;
  }
  ASSERT_NE(l.scene().find_first<Explosion>(), nullptr);
  l.frames(4);
  shoot(l, "rocket-explosion");
  int hurt = 0;
  // Each comparison adds 0 or 1. The raw pointers require that no creature is removed within the
  // four frames after the blast.
  for (engine::Object* c : creatures) hurt += c->get<EnemyPower>()->powerBar->fill_amount() < 1.0f;
  EXPECT_GE(hurt, 3) << "the blast reaches the group";
}

}  // namespace
