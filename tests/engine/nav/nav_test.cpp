// Navigation on small fixture maps: paths around obstacles, sampling, disabled agents.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "test_engine.hpp"

namespace {

using engine::BoxShape;
using engine::Collider;
using engine::NavAgent;
using engine::Navigation;
using engine::Object;
using engine::Scene;

// Builds small scenes of box colliders, bakes a navigation mesh from them and steps frames to see
// where agents go. The order is fixed: load the scene, build the mesh, run one frame, and only
// then give destinations, as an agent has to be on the mesh first. Most checks read the agent's
// position and has_path after a number of frames. At this frame length 30 frames are one second,
// so the frame counts below are times. The last tests cover giving up a path, bakes started ahead
// and agents steered in turns.
constexpr double kFrame = 1.0 / 30;

// The position is the box's centre and the size its full extent: the ground at y = -0.5 with
// height 1 has its top at y = 0, where the agents walk. The collider is the geometry that the mesh
// is built from.
void box(Scene& s, const std::string& name, glm::vec3 center, glm::vec3 size) {
  Object& o = s.create_object(name);
  o.set_local_position(center);
  o.add<Collider>(BoxShape{size});
}

// A 20 x 20 ground with a wall across the middle, open at both ends.
void walled_map(Scene& s) {
  box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
  // The wall covers x from -6 to 6 on a ground that reaches from -10 to 10, which leaves 4 units
  // open at each end.
  box(s, "wall", {0, 1, 0}, {12, 2, 0.5f});
}

// The walled map with one agent, built and one frame old, so a test can set a destination at once.
// The agent belongs to the scene inside t, so the pointer must not be used once that scene is
// gone.
struct Fixture {
  test::TestEngine t;
  NavAgent* agent = nullptr;
  Fixture(glm::vec3 start = {0, 0, -5}) {
    t.load([&](Scene& s) {
      walled_map(s);
      Object& walker = s.create_object("walker");
      walker.set_local_position(start);
      agent = &walker.add<NavAgent>();
      agent->speed = 4.0f;
    });
    auto built = Navigation::in(t.scene()).build_from_scene();
    EXPECT_TRUE(built) << (built ? "" : built.error().message);
    t.frame(kFrame);
  }
};

TEST(Navigation, AnAgentWalksAroundAnObstacleToItsDestinationAndThenHasNoPath) {
  Fixture f;
  ASSERT_TRUE(f.agent->on_mesh());
  ASSERT_TRUE(f.agent->set_destination({0, 0, 5}));
  EXPECT_TRUE(f.agent->has_path());
  float widest = 0.0f;
  int frames = 0;
  // The limit of 600 frames, or 20 seconds, ends the loop when the agent gets stuck, and the
  // checks below then fail instead of the test hanging.
  while (f.agent->has_path() && frames < 30 * 20) {
    f.t.frame(kFrame);
    widest = std::max(widest, std::abs(f.agent->object().position().x));
    ++frames;
  }
  EXPECT_FALSE(f.agent->has_path());
  EXPECT_LT(glm::distance(f.agent->object().position(), glm::vec3(0, 0, 5)), 0.5f);
  EXPECT_GT(widest, 6.0f) << "it went round the end of the wall";
  // The straight line is 10 units and would take 2.5 seconds, or 75 frames. More than 120 frames
  // means more than 16 units at full speed, which fits only the way round.
  EXPECT_GT(frames, 30 * 4) << "about 20 units at 4 units/s";
  const glm::vec3 rest = f.agent->object().position();
  f.t.frames(30, kFrame);
  EXPECT_LT(glm::distance(f.agent->object().position(), rest), 0.3f) << "it stays once arrived";
}

TEST(Navigation, NearestPointSamplingFindsPointsWithinTheDistanceAndAreaMaskOnly) {
  Fixture f;
  Navigation& nav = Navigation::in(f.t.scene());
  struct Case {
    glm::vec3 from;
    float distance;
    unsigned mask;
    bool found;
  };
  // The start at (3, 2, 3) is 2 above the ground, so 5 reaches it and 1 does not. From x = 40 the
  // ground's edge at 10 is about 30 away, so 50 reaches it and 10 does not. The mask is made of
  // bits: 2 names the second area and leaves the ground out.
  const Case cases[] = {
      {{3, 2, 3}, 5.0f, 1u, true},    // above the ground
      {{3, 2, 3}, 1.0f, 1u, false},   // too far above
      {{3, 2, 3}, 5.0f, 2u, false},   // ground is the first area only
      {{40, 0, 0}, 50.0f, 1u, true},  // far off the map: the nearest edge
      {{40, 0, 0}, 10.0f, 1u, false},
  };
  for (const Case& c : cases) {
    auto p = nav.sample_position(c.from, c.distance, c.mask);
    EXPECT_EQ(p.has_value(), c.found) << c.from.x << "," << c.from.y << " within " << c.distance;
    if (p) {
      EXPECT_LE(glm::distance(*p, c.from), c.distance);
    }
  }
  auto on_ground = nav.sample_position({3, 2, 3}, 5.0f, 1u);
  ASSERT_TRUE(on_ground);
  EXPECT_NEAR(on_ground->y, 0.0f, 0.3f);
}

TEST(Navigation, ADisabledAgentStaysAndIgnoresDestinationsThenGoesOnWhenEnabled) {
  Fixture f({-8, 0, -5});
  ASSERT_TRUE(f.agent->set_destination({-8, 0, -8}));
  f.t.frames(5, kFrame);
  f.agent->set_enabled(false);
  f.t.frame(kFrame);
  const glm::vec3 held = f.agent->object().position();
  // A destination given while disabled is refused and not remembered: once enabled, the agent goes
  // to (-8, 0, -8) and not to this one.
  EXPECT_FALSE(f.agent->set_destination({5, 0, 5}));
  EXPECT_FALSE(f.agent->has_path());
  f.t.frames(60, kFrame);
  // The comparison is exact on purpose, since a disabled agent must not drift at all in these two
  // seconds.
  EXPECT_EQ(f.agent->object().position(), held);

  f.agent->set_enabled(true);
  f.t.frames(90, kFrame);
  EXPECT_LT(glm::distance(f.agent->object().position(), glm::vec3(-8, 0, -8)), 0.5f)
      << "enabled again, it goes on to its last destination";
}

TEST(Navigation, TimeScaleZeroHoldsAgents) {
  Fixture f;
  f.agent->set_destination({8, 0, -5});
  // The frames still pass with their full length, but scaled time stands still, so an agent moved
  // by unscaled time would leave its start here.
  f.t.engine.clock().set_time_scale(0.0);
  const glm::vec3 start = f.agent->object().position();
  f.t.frames(30, kFrame);
  EXPECT_EQ(f.agent->object().position(), start);
}

TEST(Navigation, AnAgentCarriesItsKinematicHitZonesWithIt) {
  test::TestEngine t;
  NavAgent* agent = nullptr;
  t.load([&](Scene& s) {
    box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
    Object& creature = s.create_object("creature");
    creature.set_local_position({-5, 0, 0});
    // The body is kinematic, so the agent's movement drives it and not gravity or contacts. The
    // head has a collider but no body of its own and has to travel with its parent's.
    creature.add<engine::RigidBody>().kinematic = true;
    agent = &creature.add<NavAgent>();
    Object& head = s.create_object("head", &creature);
    head.set_tag("Headshot");
    head.set_local_position({0, 1.6f, 0});
    head.add<Collider>(engine::SphereShape{0.2f});
  });
  ASSERT_TRUE(Navigation::in(t.scene()).build_from_scene());
  t.frame(kFrame);
  agent->set_destination({5, 0, 0});
  for (int i = 0; i < 30 * 10 && agent->has_path(); ++i) t.frame(kFrame);
  t.frames(3, 0.02);  // a physics step after the last move
  const glm::vec3 at = agent->object().position();
  EXPECT_GT(at.x, 4.0f);
  ASSERT_NE(agent->object().find_child("head"), nullptr);
  EXPECT_NEAR(agent->object().find_child("head")->position().x, at.x, 1e-4f);
  // The head's position above only shows that the object moved; the ray shows that its shape in
  // the physics world did too. It starts 5 units to the side at head height and runs 10, so it
  // passes through the sphere's centre.
  auto hit = engine::PhysicsWorld::in(t.scene()).ray_cast({at.x, at.y + 1.6f, at.z - 5}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().tag(), "Headshot");
}

TEST(Navigation, BuildingFromNothingSaysSo) {
  test::TestEngine t;
  t.load([](Scene&) {});
  auto built = Navigation::in(t.scene()).build_from_scene();
  ASSERT_FALSE(built);
  EXPECT_NE(built.error().message.find("no walkable geometry"), std::string::npos);
  // With no mesh built, sampling finds nothing instead of failing.
  EXPECT_FALSE(Navigation::in(t.scene()).sample_position({0, 0, 0}, 10));
  // There are three vertices, so index 7 is out of range. The build has to refuse it before
  // reading the vertex, and the message names the index.
  auto bad = engine::NavMesh::build({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("vertex 7"), std::string::npos);
}

}  // namespace

namespace {

TEST(Navigation, AnAgentThatMakesNoHeadwayGivesUpItsPath) {
  Fixture f;
  // Speed zero does not stop the path from being found, so set_destination succeeds and only the
  // missing headway can end it.
  f.agent->speed = 0.0f;  // it cannot move at all
  ASSERT_TRUE(f.agent->set_destination({0, 0, 5}));
  f.t.frames(30, kFrame);
  EXPECT_TRUE(f.agent->has_path()) << "one second is not yet a stall";
  // This makes 75 frames in all, or 2.5 seconds, half a second past the limit so that rounding
  // cannot decide the result.
  f.t.frames(45, kFrame);
  EXPECT_FALSE(f.agent->has_path()) << "after 2 s without headway the path is given up";
}

}  // namespace

namespace {

// A bake started on another thread is the one the build takes, and a build after the geometry
// changed bakes the geometry as it is then, not as it was.
TEST(Navigation, APreparedBakeIsTakenOnlyWhileTheGeometryIsTheSame) {
  struct Case {
    const char* what;
    bool change_after_prepare;
    bool far_island_on_mesh;
  };
  const Case cases[] = {{"the same geometry", false, false}, {"a ground added after the prepare", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine t;
    t.load([](Scene& s) { walled_map(s); });
    Navigation& nav = Navigation::in(t.scene());
    nav.prepare_from_scene();
    // The island must come after the prepare and before the build. It lies 50 units beyond the
    // ground's edge, so the sample at x = 60 can only succeed on a mesh baked from the changed
    // scene.
    if (c.change_after_prepare) box(t.scene(), "island", {60, -0.5f, 0}, {10, 1, 10});
    auto built = nav.build_from_scene();
    ASSERT_TRUE(built) << built.error().message;
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_TRUE(nav.sample_position({5, 0, -5}, 1.0f).has_value()) << "the ground is on the mesh";
    EXPECT_EQ(nav.sample_position({60, 0, 0}, 1.0f).has_value(), c.far_island_on_mesh);
  }
}

}  // namespace

namespace {

// Agents steered in one frame of n walk as those steered in every frame do: round the wall to
// their destination, a little in every frame, and clear of each other.
TEST(Navigation, AgentsSteeredInTurnsGoRoundTheWallMoveEveryFrameAndKeepApart) {
  struct Case {
    int every;
    int walkers;
  };
  // Steering in every frame is the measure that the other two rates are held to, once for a lone
  // walker and once for a crowd.
  const Case cases[] = {{1, 1}, {2, 1}, {3, 1}, {1, 8}, {2, 8}, {3, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "one frame in " << c.every << ", " << c.walkers << " walkers");
    test::TestEngine t;
    std::vector<NavAgent*> agents;
    t.load([&](Scene& s) {
      walled_map(s);
      for (int k = 0; k < c.walkers; ++k) {
        Object& walker = s.create_object("walker");
        // Walkers start 0.9 apart, just over the 0.8 that two radii of 0.4 take up, so none
        // overlap at the start. Eight of them reach from x = -3 to 3.3.
        walker.set_local_position({-3.0f + 0.9f * static_cast<float>(k), 0, -5});
        NavAgent& a = walker.add<NavAgent>();
        a.speed = 4.0f;
        a.steer_every = c.every;
        agents.push_back(&a);
      }
    });
    ASSERT_TRUE(Navigation::in(t.scene()).build_from_scene());
    t.frame(kFrame);
    for (NavAgent* a : agents) ASSERT_TRUE(a->set_destination({0, 0, 5}));
    std::vector<glm::vec3> last;
    for (NavAgent* a : agents) last.push_back(a->object().position());
    float widest = 0.0f;
    float closest = 1.0e9f;
    int still = 0;  // frames in which the lone walker, on its way, did not move
    for (int frame = 0; frame < 30 * 12; ++frame) {
      t.frame(kFrame);
      for (std::size_t i = 0; i < agents.size(); ++i) {
        const glm::vec3 p = agents[i]->object().position();
        widest = std::max(widest, std::abs(p.x));
        const float step = glm::distance(p, last[i]);
        // The first frames are left out because a walker may still be setting off, and one without
        // a path has arrived and may stand.
        if (frame > 5 && agents[i]->has_path() && step < 1e-4f) ++still;
        // A full-speed step is 4 / 30, about 0.133 units; the factor of 1.6 allows up to about
        // 0.213 for corrections.
        EXPECT_LT(step, 4.0f * kFrame * 1.6f) << "no jumps";
        last[i] = p;
        for (std::size_t j = 0; j < i; ++j) {
          // Only walkers with a lower index are compared, as their entries in last already hold
          // this frame's positions. Each pair is thus measured once per frame, and never across
          // two frames. Height is left out.
          closest = std::min(closest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(last[j].x, last[j].z)));
        }
      }
    }
    EXPECT_GT(widest, 6.0f) << "round the end of the wall";
    if (c.walkers == 1) {
      EXPECT_FALSE(agents[0]->has_path());
      EXPECT_LT(glm::distance(agents[0]->object().position(), glm::vec3(0, 0, 5)), 0.5f);
      EXPECT_EQ(still, 0) << "carried on between its steerings";
    } else {
      // Eight walkers cannot all stand on one point, so the crowd only has to gather within 4
      // units of it, and has_path is not checked.
      for (NavAgent* a : agents) EXPECT_LT(glm::distance(a->object().position(), glm::vec3(0, 0, 5)), 4.0f);
      EXPECT_GT(closest, 0.4f) << "they keep out of each other (radius 0.4 each)";
    }
  }
}

}  // namespace
