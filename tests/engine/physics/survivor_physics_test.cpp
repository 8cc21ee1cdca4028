// A body kept across a scene load keeps its physics in the scene it moved to.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "test_engine.hpp"

namespace {

using engine::Object;
using engine::Scene;

// Seconds per frame: 10 frames make 0.2 s of falling before the load, and 100 frames give two more
// seconds to land and settle.
constexpr double kStep = 0.02;

// Keeps the name of the other object of each contact that begins, so the test can tell which floor
// was hit.
class Landing : public engine::Component, public engine::ContactListener {
 public:
  std::vector<std::string> begins;
  void on_contact_begin(const engine::Collision& c) override { begins.push_back(c.object().name()); }
};

TEST(PhysicsSurvivors, AKeptBodyFallsOntoTheNextScenesFloorAndRaysFindIt) {
  test::TestEngine t;
  t.engine.register_scene(1, "next", [](Scene& s) {
    Object& floor = s.create_object("next-floor");
    floor.set_local_position({0, -0.5f, 0});
    floor.add<engine::Collider>(engine::BoxShape{{20, 1, 20}});
  });
  Object* ball = nullptr;
  t.load([&](Scene& s) {
    Object& old_floor = s.create_object("old-floor");
    old_floor.set_local_position({0, -0.5f, 0});
    old_floor.add<engine::Collider>(engine::BoxShape{{20, 1, 20}});
    ball = &s.create_object("ball");
    ball->set_local_position({0, 3, 0});
    ball->add<engine::Collider>(engine::SphereShape{0.5f});
    ball->add<engine::RigidBody>();
    ball->add<Landing>();
    s.keep_across_loads(*ball);
  });
  // The ball's underside starts at 3 - 0.5 = 2.5 and the floor's top is at -0.5 + 0.5 = 0, so the
  // ball is still in the air when the scene changes.
  t.frames(10, kStep);
  const float falling = ball->get<engine::RigidBody>()->velocity().y;
  ASSERT_LT(falling, -0.5f);
  t.engine.load_scene(1);
  EXPECT_NEAR(ball->get<engine::RigidBody>()->velocity().y, falling, 1e-4f) << "it falls on at its speed";

  t.frames(100, kStep);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "it rests on the new scene's floor";
  // One entry means that the old floor was never touched and that resting does not begin the
  // contact again.
  EXPECT_EQ(ball->get<Landing>()->begins, (std::vector<std::string>{"next-floor"}));
  auto& world = engine::PhysicsWorld::in(t.scene());
  EXPECT_EQ(world.body_count(), 1u);
  // Going down from y = 5, the ray meets the ball's top near y = 1 before the floor at 0.
  const auto hit = world.ray_cast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), ball) << "the new world's rays find it";
}

}  // namespace
