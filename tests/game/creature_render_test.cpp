// Creatures drawn offscreen in every motion a player sees them in: walking, running, striking,
// flinching from a hit and falling dead, near and across the map. The pictures go to
// creature-screens/ in the temporary folder, to be looked at.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nav/nav_agent.hpp"
#include "engine/render/components.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/EnemyPower.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "level_fixture.hpp"
#include "scratch_folder.hpp"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class CreatureRender : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = engine::GlWindow::open("creatures", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
    ASSERT_TRUE(opened) << opened.error().message;
    window_ = std::move(opened.value());
    auto made = engine::Renderer::create();
    ASSERT_TRUE(made) << made.error().message;
    renderer_ = std::move(made.value());
    dir_ = test::scratch_path("creature-screens");
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    renderer_.reset();  // GL objects before their context
    window_.reset();
  }
  // Draws the frame as it stands, without the HUD and the red edges of the strikes, through a
  // view narrowed to `fov` degrees, and keeps the picture.
  std::vector<std::uint8_t> shoot(test::Level& l, const std::string& name, float fov = 34.0f) {
    l.t.engine.set_screen_size(kWidth, kHeight);
    for (engine::Canvas* c : l.scene().find_all<engine::Canvas>()) {
      if (!c->world_space) c->object().set_active(false);
    }
    l.hold_weapon();
    engine::Camera::main_of(l.scene())->field_of_view = fov;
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

enum class Doing { walk, run, strike, flinch, fall };

// A creature `ahead` units in front of the camera and `aside` to its right, turned `turn`
// degrees from facing the camera, doing one thing in place.
engine::Object& place(test::Level& l, const engine::Template& kind, float ahead, float aside, float turn) {
  const engine::Object& eye = engine::Camera::main_of(l.scene())->object();
  glm::vec3 forward = eye.forward();
  forward.y = 0;
  forward = glm::normalize(forward);
  const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
  glm::vec3 at = eye.position() + forward * ahead + right * aside;
  at.y = 0;
  const glm::quat facing = engine::look_rotation(-forward) * glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0));
  return l.scene().instantiate(kind, at, facing);
}

void hold_still(engine::Object& c) {
  c.get<engine::NavAgent>()->set_enabled(false);
  c.get<BL_RandomBot>()->set_enabled(false);
  c.get<enemyAttack>()->set_enabled(false);
}

void start_doing(engine::Object& c, Doing what) {
  auto& ec = *c.get<enemycontroller>();
  auto& health = *c.get<EnemyPower>();
  ec.walk = what == Doing::walk;
  ec.run = what == Doing::run;
  ec.attack = what == Doing::strike;
  if (what == Doing::flinch) {
    ec.walk = true;
    health.powerBar->set_fill_amount(health.powerBar->fill_amount() - 0.3f);
  }
  if (what == Doing::fall) {
    health.powerBar->set_fill_amount(0.0f);
    ec.die = true;
  }
}

TEST_F(CreatureRender, CreaturesWalkRunStrikeFlinchAndFall) {
  test::Level l(4);
  l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
  l.seconds(0.5);
  const auto& kinds = game::creature_templates();
  struct Placed {
    const engine::Template* kind;
    float ahead, aside, turn;
    Doing doing;
  };
  // Side on (turned 90 degrees) the gait shows best; the strike and the flinch face the camera.
  const Placed lineup[] = {
      {&kinds.walker, 7.0f, -3.4f, 90.0f, Doing::walk}, {&kinds.runner, 7.5f, -1.2f, -90.0f, Doing::run},
      {&kinds.brute, 8.0f, 1.2f, 20.0f, Doing::strike}, {&kinds.walker, 6.5f, 3.2f, 0.0f, Doing::flinch},
      {&kinds.runner, 9.5f, 0.2f, 0.0f, Doing::walk},
  };
  std::vector<engine::Object*> placed;
  for (const Placed& p : lineup) placed.push_back(&place(l, *p.kind, p.ahead, p.aside, p.turn));
  l.frames(1);
  for (engine::Object* c : placed) hold_still(*c);
  for (std::size_t i = 0; i < placed.size(); ++i) start_doing(*placed[i], lineup[i].doing);
  l.seconds(0.4);
  std::vector<std::uint8_t> first;
  for (int shot = 0; shot < 4; ++shot) {
    if (shot == 2) start_doing(*placed[3], Doing::flinch);
    auto pixels = shoot(l, "lineup-" + std::to_string(shot));
    if (shot == 0) first = pixels;
    l.seconds(shot == 2 ? 0.08 : 0.15);
  }
  EXPECT_NE(shoot(l, "lineup-last"), first) << "they move";

  // Close up: a face, and the gait side on.
  for (engine::Object* c : placed) l.scene().destroy(*c);
  l.frames(1);
  engine::Object& face = place(l, kinds.walker, 6.0f, 1.8f, 20.0f);
  engine::Object& walker = place(l, kinds.walker, 7.0f, 0.4f, 90.0f);
  l.frames(1);
  hold_still(face);
  hold_still(walker);
  start_doing(face, Doing::strike);
  start_doing(walker, Doing::walk);
  l.seconds(0.5);
  for (int shot = 0; shot < 3; ++shot) {
    shoot(l, "closeup-" + std::to_string(shot), 24.0f);
    l.seconds(0.18);
  }

  // The fall, seen from the side and from the front, then the sink.
  l.scene().destroy(face);
  l.scene().destroy(walker);
  l.frames(1);
  engine::Object& side = place(l, kinds.walker, 6.0f, 0.2f, 90.0f);
  engine::Object& front = place(l, kinds.brute, 8.0f, 2.6f, 0.0f);
  l.frames(1);
  hold_still(side);
  hold_still(front);
  start_doing(side, Doing::run);
  start_doing(front, Doing::walk);
  l.seconds(0.5);
  start_doing(side, Doing::fall);
  start_doing(front, Doing::fall);
  double elapsed = 0.0;
  for (const double at : {0.16, 0.3, 0.46, 0.7, 1.2, 1.8}) {
    l.seconds(at - elapsed);
    elapsed = at;
    shoot(l, "fall-" + std::to_string(static_cast<int>(at * 100 + 0.5)));
  }
}

}  // namespace
