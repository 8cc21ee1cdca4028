// The sphere overlap query on small fixture scenes: what a blast reaches.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "test_engine.hpp"

namespace {

using engine::BoxShape;
using engine::Collider;
using engine::Object;
using engine::Scene;
using engine::SphereShape;

// Sets up a few colliders, runs one frame and asks the physics world which of them a sphere
// reaches. This helper turns each answer into sorted names, so the expected lists do not depend on
// the order in which colliders are found. Repeated names are kept, so a collider reported twice
// would fail the comparison. The tests cover reach and filters, several colliders under one body,
// and objects removed between two queries.
std::vector<std::string> names(const std::vector<Collider*>& found) {
  std::vector<std::string> n;
  for (const Collider* c : found) n.push_back(c->object().name());
  std::sort(n.begin(), n.end());
  return n;
}

// A unit box, so its faces lie 0.5 from the given centre; the distances in the tests count on
// that. Layers are bits, and a query finds the box when its mask shares one.
Object& box(Scene& s, const std::string& name, glm::vec3 at, std::uint32_t layers = 1) {
  Object& o = s.create_object(name);
  o.set_local_position(at);
  o.add<Collider>(BoxShape{{1, 1, 1}}).layers = layers;
  return o;
}

TEST(Overlap, ASphereFindsWhatItTouchesOrOverlapsAndWhatTheMaskLetsThrough) {
  test::TestEngine t;
  t.load([](Scene& s) {
    box(s, "inside", {0, 0, 0});        // the centre is in it
    box(s, "touching", {2.49f, 0, 0});  // its face 0.01 inside the radius of 2
    box(s, "outside", {0, 0, 3.0f});    // its face 0.5 beyond
    box(s, "other layer", {0, 1.5f, 0}, 2);
    Object& trigger = s.create_object("trigger");
    trigger.set_local_position({-1.5f, 0, 0});
    // The trigger's near face is 1 unit from the centre, well within the radius, so only the
    // triggers flag can keep it out.
    trigger.add<Collider>(BoxShape{{1, 1, 1}}, true);
  });
  t.frame(0.02);
  const auto& world = engine::PhysicsWorld::in(t.scene());
  struct Case {
    std::uint32_t mask;
    bool triggers;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {~0u, false, {"inside", "other layer", "touching"}},
      {1u, false, {"inside", "touching"}},  // the other layer is masked out
      {2u, false, {"other layer"}},
      {~0u, true, {"inside", "other layer", "touching", "trigger"}},
      {0u, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mask) + (c.triggers ? " with triggers" : ""));
    EXPECT_EQ(names(world.overlap_sphere({0, 0, 0}, 2.0f, c.mask, c.triggers)), c.found);
  }
  EXPECT_TRUE(world.overlap_sphere({0, 0, 40}, 2.0f).empty()) << "nothing out there";
  // The centre lies inside a box here, and still a radius of zero finds nothing.
  EXPECT_TRUE(world.overlap_sphere({0, 0, 0}, 0.0f).empty()) << "no radius, no reach";
}

TEST(Overlap, EachChildOfACompoundBodyCountsOnItsOwnAndOnce) {
  test::TestEngine t;
  t.load([](Scene& s) {
    Object& creature = s.create_object("creature");
    creature.set_local_position({0, 0, 0});
    auto& body = creature.add<engine::RigidBody>();
    body.use_gravity = false;
    body.kinematic = true;
    Object& head = s.create_object("head", &creature);
    head.set_local_position({0, 2, 0});
    // The three parts have colliders but no bodies of their own, so they belong to the creature's
    // body. A query must name the part that was reached, not the body, and must not list the whole
    // creature for one part.
    head.add<Collider>(SphereShape{0.3f});
    Object& torso = s.create_object("torso", &creature);
    torso.set_local_position({0, 1, 0});
    torso.add<Collider>(BoxShape{{0.6f, 1, 0.4f}});
    Object& feet = s.create_object("feet", &creature);
    feet.add<Collider>(BoxShape{{0.6f, 0.2f, 0.4f}});
  });
  t.frame(0.02);
  const auto& world = engine::PhysicsWorld::in(t.scene());
  EXPECT_EQ(names(world.overlap_sphere({0, 2.5f, 0}, 0.4f)), (std::vector<std::string>{"head"}));
  // The sphere reaches in to z = 0.1 and the torso's face is at 0.2, so they overlap by 0.1. The
  // head's centre is about 1.41 away, more than the 1.2 of both radii together, and the feet are
  // about 1.2 away, beyond 0.9.
  EXPECT_EQ(names(world.overlap_sphere({0, 1.0f, 1.0f}, 0.9f)), (std::vector<std::string>{"torso"}));
  EXPECT_EQ(names(world.overlap_sphere({0, 1.0f, 0}, 5.0f)), (std::vector<std::string>{"feet", "head", "torso"}));
}

TEST(Overlap, WhatIsBeingRemovedIsSkippedFromTheMomentItIsAsked) {
  test::TestEngine t;
  Object* going = nullptr;
  t.load([&](Scene& s) {
    box(s, "staying", {0, 0, 0});
    going = &box(s, "going", {1, 0, 0});
    Object& ball = s.create_object("ball");
    ball.set_local_position({-1, 0, 0});
    ball.add<Collider>(SphereShape{0.4f});
    ball.add<engine::RigidBody>().use_gravity = false;
  });
  t.frame(0.02);
  auto& world = engine::PhysicsWorld::in(t.scene());
  ASSERT_EQ(names(world.overlap_sphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"ball", "going", "staying"}));
  // No frame runs between these calls and the next query, so the query itself has to leave out
  // what is marked for removal. One object is a bare collider and the other has a rigid body, so
  // both kinds are covered.
  t.scene().destroy(*going);
  t.scene().destroy(*t.scene().find_object("ball"));
  EXPECT_EQ(names(world.overlap_sphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"staying"}));
}

}  // namespace
