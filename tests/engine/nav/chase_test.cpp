// A chase: the destination set to a moving target every frame, as a hunting creature does.
// Following a target that moved a little slides the end of the planned path instead of
// planning anew, so the chaser must still go round walls, reach the target and stop short of
// it as before.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "test_engine.hpp"

namespace {

using engine::NavAgent;
using engine::Object;
using engine::Scene;

constexpr double kFrame = 1.0 / 50;
constexpr float kStop = 2.0f;  // the chaser's stopping distance: it strikes from there

void box(Scene& s, glm::vec3 center, glm::vec3 size) {
  Object& o = s.create_object("box");
  o.set_local_position(center);
  o.add<engine::Collider>(engine::BoxShape{size});
}

struct Case {
  const char* what;
  glm::vec3 target_from;
  glm::vec3 target_to;  // it walks there at 1.5 wu/s, then stands
};

class Chase : public ::testing::TestWithParam<Case> {};

TEST_P(Chase, TheChaserGoesRoundTheWallReachesTheMovingTargetAndStopsAtItsStoppingDistance) {
  const Case c = GetParam();
  test::TestEngine t;
  NavAgent* agent = nullptr;
  t.load([&](Scene& s) {
    box(s, {0, -0.5f, 0}, {30, 1, 30});
    box(s, {0, 1, 0}, {12, 2, 0.5f});  // a wall across the middle, open at both ends
    Object& o = s.create_object("chaser");
    o.set_local_position({0, 0, -6});
    agent = &o.add<NavAgent>();
    agent->speed = 4.0f;
    agent->stopping_distance = kStop;
  });
  ASSERT_TRUE(engine::Navigation::in(t.scene()).build_from_scene());
  t.frame(kFrame);
  ASSERT_TRUE(agent->on_mesh());

  glm::vec3 target = c.target_from;
  const float walk = 1.5f * static_cast<float>(kFrame);
  bool reached = false;
  int frames_to_reach = 0;
  glm::vec3 last = agent->object().position();
  for (int frame = 0; frame < 50 * 30; ++frame) {
    const glm::vec3 left = c.target_to - target;
    target = glm::length(left) > walk ? target + left / glm::length(left) * walk : c.target_to;
    const float d = glm::distance(agent->object().position(), target);
    if (d > kStop + 0.3f) agent->set_destination(target);  // chases until within striking distance
    t.frame(kFrame);
    const glm::vec3 now = agent->object().position();
    if (std::abs(now.x) < 5.5f) {
      EXPECT_FALSE((last.z < 0.0f) != (now.z < 0.0f)) << c.what << ": went through the wall at frame " << frame;
    }
    last = now;
    if (!reached && glm::distance(now, target) <= kStop + 0.5f && target == c.target_to) {
      reached = true;
      frames_to_reach = frame;
    }
    if (reached && frame > frames_to_reach + 100) break;
  }
  EXPECT_TRUE(reached) << c.what;
  const float d = glm::distance(agent->object().position(), target);
  EXPECT_LE(d, kStop + 0.5f) << c.what << ": stays within striking distance";
  EXPECT_GE(d, kStop - 0.5f) << c.what << ": does not walk into the target";
  EXPECT_FALSE(agent->has_path()) << c.what << ": arrived";
  EXPECT_LT(glm::length(agent->velocity()), 0.2f) << c.what << ": stands";
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, Chase,
    ::testing::Values(Case{"along the far side of the wall", {-8, 0, 6}, {8, 0, 6}},
                      Case{"from the chaser's side round to behind the wall", {-3, 0, -9}, {2, 0, 5}},
                      Case{"away on open ground", {4, 0, -9}, {12, 0, -13}},
                      Case{"across the gap at the wall's end, back and forth", {7.5f, 0, -3}, {7.5f, 0, 8}}));

}  // namespace
