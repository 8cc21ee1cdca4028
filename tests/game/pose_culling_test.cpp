// Creatures nobody can see are not posed, and that changes nothing they do: the same seeded
// level run with the culling on and off chases, strikes, dies and is removed alike, frame by
// frame, and every creature the culling poses has its parts exactly where the other run has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/render/components.hpp"
#include "game/EnemyPower.hpp"
#include "game/PoseCulling.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "game/signals.hpp"
#include "level_fixture.hpp"

namespace {

using engine::Object;

// FNV-1a over where a creature's parts are (the hit zones sit on them).
std::uint32_t parts_hash(const Object& o, std::uint32_t h = 2166136261u) {
  for (std::size_t i = 0; i < o.child_count(); ++i) {
    const Object& part = o.child(i);
    const glm::vec3 p = part.local_position();
    const glm::quat r = part.local_rotation();
    for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
      for (std::size_t b = 0; b < sizeof v; ++b) h = (h ^ bytes[b]) * 16777619u;
    }
    h = parts_hash(part, h);
  }
  return h;
}

// What one frame left: a line of what every creature does, and per creature where its parts
// are and whether it stood within the near radius (posed whatever the view).
struct Frame {
  std::string line;
  std::vector<std::uint32_t> parts;
  std::vector<bool> near;
};

// A seeded level run with its own creatures: some in front of the camera, some far behind
// it, all hunting the player. The first of those behind is killed while nobody sees it.
std::vector<Frame> run_level(bool cull, int frame_count, int kill_at, std::size_t& most_held) {
  test::Level level;
  engine::Scene& s = level.scene();
  s.find_first<WaveEnemyss>()->countDown = 1.0e6f;
  PoseCulling& culling = *s.find_first<PoseCulling>();
  culling.cull = cull;
  level.seconds(0.5);  // the player settles on the ground
  const Object& eye = engine::Camera::main_of(s)->object();
  glm::vec3 ahead = eye.forward();
  ahead.y = 0.0f;
  ahead = glm::normalize(ahead);
  const glm::vec3 side(ahead.z, 0.0f, -ahead.x);
  glm::vec3 foot = eye.position();
  foot.y = 0.0f;
  const float places[][2] = {{-22, 0}, {-20, 5}, {-24, -4}, {-18, 8}, {16, 0}, {20, 4}};  // (ahead, side) [wu]
  std::vector<engine::Handle<Object>> creatures;
  for (const auto& place : places) {
    const glm::vec3 at = foot + ahead * place[0] + side * place[1];
    creatures.push_back(s.instantiate(game::creature_templates().walker, at, glm::quat(1, 0, 0, 0)).handle());
  }
  level.frames(2);  // awake -> start
  for (const auto& h : creatures) h->get<enemyAttack>()->bullet = true;  // every one hunts

  std::vector<Frame> frames;
  most_held = 0;
  for (int f = 0; f < frame_count; ++f) {
    if (f == kill_at) {
      if (Object* victim = creatures[0].get()) victim->get<enemycontroller>()->die = true;
    }
    level.frames(1);
    most_held = std::max(most_held, culling.held_for_tests());
    Frame frame;
    std::ostringstream line;
    line.precision(9);
    line << "strikes " << game::signals::feedback::strikes << " kills " << game::signals::feedback::kills;
    const glm::vec3 from = engine::Camera::main_of(s)->object().position();
    for (const auto& h : creatures) {
      const Object* c = h.get();
      if (c == nullptr) {
        line << " | gone";
        frame.parts.push_back(0);
        frame.near.push_back(false);
        continue;
      }
      const auto* ec = c->get<enemycontroller>();
      const auto* anim = c->get<engine::Animator>();
      const glm::vec3 p = c->position();
      const glm::quat r = c->rotation();
      line << " | " << p.x << ' ' << p.y << ' ' << p.z << ' ' << r.w << ' ' << r.y << ' ' << anim->current_state() << ' '
           << anim->normalized_time() << ' ' << ec->run << ec->walk << ec->attack << ec->die << ' '
           << c->get<enemyAttack>()->cooldown_for_tests();
      frame.parts.push_back(parts_hash(*c));
      frame.near.push_back(glm::distance(p + glm::vec3(0, 1, 0), from) < culling.near_radius - 1.0f);
    }
    line << " | power " << level.power().fill_amount();
    frame.line = line.str();
    frames.push_back(std::move(frame));
  }
  return frames;
}

TEST(PoseCulling, CreaturesOutOfViewChaseStrikeAndDieAsInViewAndPosedOnesMatchExactly) {
  constexpr int kFrames = 600;  // 12 s: those behind come all the way and strike
  constexpr int kKillAt = 60;   // the first one behind dies far from the player, unseen
  std::size_t held_culling = 0;
  std::size_t held_posing = 0;
  const std::vector<Frame> culled = run_level(true, kFrames, kKillAt, held_culling);
  const std::vector<Frame> posed = run_level(false, kFrames, kKillAt, held_posing);
  ASSERT_EQ(culled.size(), posed.size());
  bool parts_differed = false;
  bool struck = false;
  for (std::size_t f = 0; f < culled.size(); ++f) {
    ASSERT_EQ(culled[f].line, posed[f].line) << "frame " << f;
    for (std::size_t i = 0; i < culled[f].parts.size(); ++i) {
      const bool same = culled[f].parts[i] == posed[f].parts[i];
      // Within the near radius a creature is posed whatever the view: its parts, and the hit
      // zones on them, are exactly those of the run that poses everything.
      if (culled[f].near[i]) {
        EXPECT_TRUE(same) << "frame " << f << ", creature " << i;
      }
      parts_differed = parts_differed || !same;
    }
    struck = struck || culled[f].line.rfind("strikes 0 ", 0) != 0;
  }
  EXPECT_GT(held_culling, 0u) << "the creatures behind were left unposed for a while";
  EXPECT_EQ(held_posing, 0u);
  EXPECT_TRUE(parts_differed) << "an unposed creature kept its parts where they were";
  EXPECT_EQ(culled.back().line.find(" | gone") != std::string::npos, true) << "the one killed unseen was removed";
  EXPECT_TRUE(struck) << "those that came from behind struck";
}

}  // namespace
