// Physics on small fixture scenes: contacts, triggers, ray casts, fast bodies, impulses.

#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "test_engine.hpp"

namespace {

using engine::BoxShape;
using engine::Collider;
using engine::Object;
using engine::RigidBody;
using engine::Scene;
using engine::SphereShape;

// Drives small scenes through a test engine and compares what the physics world reports with
// expected names, counts and positions. Builder functions fill a scene inside the load callback,
// and recorder components on the built objects turn physics callbacks into strings or copies that
// a test reads once its frames have run. Each test makes its own engine, so no scene state passes
// from one to the next. A frame of this length holds one physics step, so a number of frames can
// be compared directly with a number of stay events.
constexpr double kStep = 0.02;  // one physics step per frame

// Records every physics event with the other object's name.
class Probe : public engine::Component, public engine::ContactListener {
 public:
  // Kept in order of arrival as prefix plus name, so a test can compare the whole sequence as well
  // as single counts.
  std::vector<std::string> events;
  // Whole collisions, since the strings cannot answer questions about normals, points or the
  // struck body.
  std::vector<engine::Collision> begins;
  void on_contact_begin(const engine::Collision& c) override {
    events.push_back("begin:" + c.object().name());
    begins.push_back(c);
  }
  void on_contact_stay(const engine::Collision& c) override { events.push_back("stay:" + c.object().name()); }
  void on_contact_end(const engine::Collision& c) override { events.push_back("end:" + c.object().name()); }
  void on_trigger_enter(Collider& other) override { events.push_back("enter:" + other.object().name()); }
  // The prefix differs from the contact "stay:", so a trigger overlap can never be counted as a
  // resting contact.
  void on_trigger_stay(Collider& other) override { events.push_back("tstay:" + other.object().name()); }
  void on_trigger_exit(Collider& other) override { events.push_back("exit:" + other.object().name()); }
  // Matches the full string, so the prefix and the object's name must both agree.
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
  void clear() {
    events.clear();
    begins.clear();
  }
};

// Has no RigidBody, which makes it static: collisions with it carry a null body. The center is the
// middle of the box and size its full extent, so a height of 1 centred at y -0.5 puts the top at y
// 0.
Object& floor_box(Scene& s, const std::string& name, glm::vec3 center, glm::vec3 size) {
  Object& o = s.create_object(name);
  o.set_tag("floor");
  o.set_local_position(center);
  o.add<Collider>(BoxShape{size});
  return o;
}

// Gets a body and a Probe besides its collider, so a test can both move it and read what it
// touched. Without gravity it stays where it was put unless something pushes it.
Object& ball(Scene& s, const std::string& name, glm::vec3 at, float radius, bool gravity = true) {
  Object& o = s.create_object(name);
  o.set_local_position(at);
  o.add<Collider>(SphereShape{radius});
  auto& body = o.add<RigidBody>();
  body.use_gravity = gravity;
  o.add<Probe>();
  return o;
}

TEST(Physics, AContactBeginsStaysEachStepAndEnds) {
  test::TestEngine t;
  Object* b = nullptr;
  Object* ground = nullptr;
  t.load([&](Scene& s) {
    ground = &floor_box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->add<Probe>();
    // The ball's bottom starts at 0.6 - 0.5 = 0.1 above the ground's top at y 0, so the contact
    // has to begin during the run.
    b = &ball(s, "ball", {0, 0.6f, 0}, 0.5f);
  });
  Probe& probe = *b->get<Probe>();
  t.frames(60, kStep);  // falls 0.1 and settles
  // Stops the test if nothing was recorded, because front() on an empty vector below would be
  // undefined.
  ASSERT_GE(probe.count("begin:ground"), 1);
  EXPECT_EQ(probe.events.front(), "begin:ground");
  EXPECT_EQ(probe.count("begin:ground"), 1) << "a resting ball does not begin again";
  // Of the 60 steps some go to the fall, hence a lower bound instead of an exact number.
  EXPECT_GT(probe.count("stay:ground"), 40) << "one stay per step while resting";
  EXPECT_NEAR(b->position().y, 0.5f, 0.05f) << "it rests on the ground";
  // Refers into probe.begins, so it must not be read after the clear further down.
  const engine::Collision& first = probe.begins.front();
  ASSERT_FALSE(first.contacts.empty());
  EXPECT_GT(first.contacts.front().normal.y, 0.9f) << "the normal points out of the ground, towards the ball";
  EXPECT_EQ(first.body, nullptr) << "the ground is static";
  EXPECT_EQ(first.object().tag(), "floor");
  // Both sides of one contact are told of it, each with the normal pointing towards itself; the
  // two checks therefore expect opposite signs.
  const Probe& below = *ground->get<Probe>();
  ASSERT_FALSE(below.begins.empty());
  ASSERT_FALSE(below.begins.front().contacts.empty());
  const engine::ContactPoint& seen_by_ground = below.begins.front().contacts.front();
  EXPECT_LT(seen_by_ground.normal.y, -0.9f) << "seen from the ground, the normal points out of the ball";
  EXPECT_NEAR(seen_by_ground.point.y, 0.0f, 0.05f) << "at the bottom of the ball";

  // Drops the begin and stay events so that the exact comparison below sees one step's events and
  // nothing else.
  probe.clear();
  b->set_position({0, 5, 0});  // game code lifts it away: a teleport
  t.frame(kStep);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"end:ground"}));
}

TEST(Physics, StandingOnTwoFloorsAndLeavingOneEndsOnlyThatOne) {
  test::TestEngine t;
  Object* body_object = nullptr;
  t.load([&](Scene& s) {
    // The left floor spans x -2 to 0 and the right one 0 to 2. The player, 1 wide at x 0, covers
    // -0.5 to 0.5 and so rests on both.
    floor_box(s, "left", {-1, -0.5f, 0}, {2, 1, 4});
    floor_box(s, "right", {1, -0.5f, 0}, {2, 1, 4});
    body_object = &s.create_object("player");
    body_object->set_local_position({0, 0.5f, 0});
    body_object->add<Collider>(BoxShape{{1, 1, 1}});
    body_object->add<RigidBody>().freeze_rotation = true;
    body_object->add<Probe>();
  });
  Probe& probe = *body_object->get<Probe>();
  t.frames(20, kStep);
  EXPECT_EQ(probe.count("begin:left"), 1);
  EXPECT_EQ(probe.count("begin:right"), 1);
  probe.clear();
  // At x 1.2 the player covers 0.7 to 1.7, clear of the left floor's edge at 0.
  body_object->set_position({1.2f, 0.5f, 0});  // now only over the right floor
  t.frames(3, kStep);
  EXPECT_EQ(probe.count("end:left"), 1);
  EXPECT_EQ(probe.count("end:right"), 0);
  // One stay for each of the three steps: the jump along the right floor does not interrupt that
  // contact.
  EXPECT_EQ(probe.count("stay:right"), 3);
}

TEST(Physics, ATriggerReportsStayEveryStepWhileOverlappingAndThenExit) {
  test::TestEngine t;
  Object* b = nullptr;
  Object* zone = nullptr;
  t.load([&](Scene& s) {
    zone = &s.create_object("zone");
    // The second argument makes the collider a trigger. The zone spans -2 to 2 on each axis, so
    // the ball starts wholly inside it.
    zone->add<Collider>(BoxShape{{4, 4, 4}}, true);
    zone->add<Probe>();
    b = &ball(s, "player", {0, 0, 0}, 0.5f, false);
  });
  t.frames(10, kStep);
  Probe& inside = *b->get<Probe>();
  Probe& trigger = *zone->get<Probe>();
  EXPECT_EQ(inside.count("enter:zone"), 1);
  // Ten stays in ten steps means the step that reports the enter reports a stay too.
  EXPECT_EQ(inside.count("tstay:zone"), 10);
  EXPECT_EQ(trigger.count("tstay:player"), 10);
  EXPECT_EQ(inside.count("begin:zone"), 0) << "a trigger makes no contacts";
  EXPECT_NEAR(b->position().y, 0.0f, 1e-5f) << "and pushes nothing";
  b->set_position({10, 0, 0});
  t.frames(2, kStep);
  EXPECT_EQ(inside.count("exit:zone"), 1);
  EXPECT_EQ(trigger.count("exit:player"), 1);
  // Still ten, so the step that reports the exit adds no stay.
  EXPECT_EQ(inside.count("tstay:zone"), 10);
}

TEST(Physics, ARayCastReturnsTheFirstColliderWithinItsLength) {
  test::TestEngine t;
  t.load([&](Scene& s) {
    floor_box(s, "near", {0, 0, 5}, {1, 1, 1});
    floor_box(s, "far", {0, 0, 10}, {1, 1, 1});
    Object& zone = s.create_object("zone");
    zone.set_local_position({0, 0, 2});
    zone.add<Collider>(BoxShape{{1, 1, 1}}, true);
  });
  t.frame(kStep);
  auto& world = engine::PhysicsWorld::in(t.scene());
  struct Case {
    float length;
    bool triggers;
    const char* expected;  // nullptr: nothing
  };
  // The near box's front face is at z 5 - 0.5 = 4.5, so a length of 4.4 falls short and 4.6
  // reaches it. The zone's face is at 1.5, but it answers only when triggers are asked for.
  const Case cases[] = {{20, false, "near"}, {4.4f, false, nullptr}, {4.6f, false, "near"}, {20, true, "zone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The direction is deliberately not of unit length. Were it to scale the reach, 4.4 would
    // become 13.2 and strike the near box, failing the second case.
    auto hit = world.ray_cast({0, 0, 0}, {0, 0, 3}, c.length, c.triggers);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), c.expected);
  }
  // Leaves the trigger argument out; the distance of 4.5 shows that the zone is then passed by.
  auto hit = world.ray_cast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

// A creature-like body: a kinematic root with a thin hit zone on a child object.
Object& creature(Scene& s, glm::vec3 at) {
  Object& root = s.create_object("creature");
  root.set_local_position(at);
  // The body sits on the root and the colliders on its children, so a hit names the child as its
  // object and the root as its body.
  root.add<RigidBody>().kinematic = true;
  Object& torso = s.create_object("torso", &root);
  torso.set_tag("Bodyshot");
  torso.set_local_position({0, 1, 0});
  torso.add<Collider>(BoxShape{{0.3f, 0.3f, 0.3f}});
  Object& head = s.create_object("head", &root);
  head.set_tag("Headshot");
  head.set_local_position({0, 1.6f, 0});
  head.add<Collider>(SphereShape{0.15f});
  return root;
}

TEST(Physics, AFastBulletStillReportsItsContactWithAThinHitZone) {
  test::TestEngine t;
  Object* bullet = nullptr;
  t.load([&](Scene& s) {
    creature(s, {0, 0, 20});
    bullet = &s.create_object("bullet");
    bullet->set_local_position({0, 1, 0});
    bullet->add<Collider>(SphereShape{0.05f});
    auto& body = bullet->add<RigidBody>();
    body.mass = 0.01f;
    body.use_gravity = false;
    // At 8 units a step the bullet would end its steps at z 8, 16 and 24, never inside the torso,
    // which spans 19.85 to 20.15. Only a test along the path between steps can find it.
    body.continuous = true;
    body.set_velocity({0, 0, 400});  // 8 units per step against a 0.3-unit zone
    bullet->add<Probe>();
  });
  t.frames(10, kStep);
  Probe& probe = *bullet->get<Probe>();
  ASSERT_FALSE(probe.begins.empty()) << "the bullet passed through the hit zone";
  const engine::Collision& hit = probe.begins.front();
  EXPECT_EQ(hit.object().name(), "torso") << "the struck collider is the hit zone itself";
  EXPECT_EQ(hit.object().tag(), "Bodyshot");
  ASSERT_NE(hit.body, nullptr);
  EXPECT_EQ(hit.body->object().name(), "creature");
}

// The same creature with its head as the compound's first child, as on the game's creatures.
Object& head_first_creature(Scene& s, glm::vec3 at) {
  Object& root = s.create_object("creature");
  root.set_local_position(at);
  root.add<RigidBody>().kinematic = true;
  // Created before the torso on purpose: a hit credited to the first child instead of the struck
  // one would then name the wrong zone.
  Object& head = s.create_object("head", &root);
  head.set_local_position({0, 1.6f, 0});
  head.add<Collider>(SphereShape{0.15f});
  Object& torso = s.create_object("torso", &root);
  torso.set_local_position({0, 1, 0});
  // Spans heights 0.7 to 1.3, leaving a gap below the head, which spans 1.45 to 1.75.
  torso.add<Collider>(BoxShape{{0.3f, 0.6f, 0.3f}});
  return root;
}

// The Probe is attached here, so callers need only read it after the flight.
Object& fast_bullet(Scene& s, glm::vec3 at, glm::vec3 velocity) {
  Object& bullet = s.create_object("bullet");
  bullet.set_local_position(at);
  bullet.add<Collider>(SphereShape{0.03f});
  auto& body = bullet.add<RigidBody>();
  body.mass = 0.02f;
  body.use_gravity = false;
  body.continuous = true;
  body.set_velocity(velocity);
  bullet.add<Probe>();
  return bullet;
}

TEST(Physics, AFastBulletBeginsOnceOnTheZoneItStrikesAtEveryFrameLength) {
  struct Shot {
    float height;
    const char* zone;  // nullptr: a miss
  };
  // 0.75 passes just inside the torso's lower edge at 0.7, and 1.7 strikes the head 0.1 above its
  // centre. 2.0 clears the head's top at 1.75.
  const Shot shots[] = {{1.0f, "torso"}, {0.75f, "torso"}, {1.6f, "head"}, {1.7f, "head"}, {2.0f, nullptr}};
  // With steps of 0.02 s, a 1/30 s frame holds one or two steps and a 1/60 s frame one or none, so
  // the result must not depend on how steps fall into frames.
  for (const double frame : {1.0 / 30.0, 1.0 / 60.0, 0.02}) {
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::to_string(frame) + " s frames, at height " + std::to_string(shot.height));
      test::TestEngine t;
      Object* bullet = nullptr;
      t.load([&](Scene& s) {
        head_first_creature(s, {0, 0, 20});
        bullet = &fast_bullet(s, {0, shot.height, 0}, {0, 0, 400});  // 8 units a step
      });
      // About 0.3 s of flight whatever the frame length, enough for over 100 units at speed 400
      // and so well past the creature at z 20.
      t.frames(static_cast<int>(0.3 / frame), frame);
      const Probe& probe = *bullet->get<Probe>();
      if (shot.zone == nullptr) {
        EXPECT_TRUE(probe.begins.empty());
        continue;
      }
      // Exactly one also rules out a second begin on the neighbouring zone.
      ASSERT_EQ(probe.begins.size(), 1u) << "one begin, on one zone";
      const engine::Collision& hit = probe.begins.front();
      EXPECT_EQ(hit.object().name(), shot.zone);
      ASSERT_NE(hit.body, nullptr);
      EXPECT_EQ(hit.body->object().name(), "creature");
      ASSERT_FALSE(hit.contacts.empty());
      const engine::ContactPoint& at = hit.contacts.front();
      EXPECT_NEAR(at.point.z, 19.85f, 0.1f) << "on the zone's front";
      EXPECT_LT(at.normal.z, -0.5f) << "out of the zone, back along the path";
      // At height 1.7 the radii add up to 0.18 and the offset is 0.1, so the normal's z is only
      // about -0.83 and the bullet may glance off. The stop is therefore checked just for square
      // hits.
      if (at.normal.z < -0.99f) {
        EXPECT_LT(bullet->position().z, 20.0f) << "a square hit stops it at the zone";
      }
    }
  }
}

// Asks for its object's removal at its first contact or trigger event, and moves it to the
// next of `stops` in each fixed step.
class OneShot : public engine::Component, public engine::ContactListener {
 public:
  std::vector<glm::vec3> stops;
  std::vector<std::string> events;
  int steps = 0;
  void on_contact_begin(const engine::Collision& c) override { hit("begin:" + c.object().name()); }
  void on_contact_stay(const engine::Collision& c) override { hit("stay:" + c.object().name()); }
  void on_trigger_enter(Collider& other) override { hit("enter:" + other.object().name()); }
  void on_trigger_stay(Collider& other) override { hit("tstay:" + other.object().name()); }

 protected:
  void fixed_update() override {
    // Once the stops are used up the object stays at the last one.
    if (static_cast<std::size_t>(steps) < stops.size()) object().set_position(stops[static_cast<std::size_t>(steps)]);
    // Counts every fixed update, with or without a stop, so the test can tell how many steps the
    // frame held.
    ++steps;
  }

 private:
  // All four callbacks end here, so an event delivered after the removal was asked for would show
  // up as a second entry.
  void hit(std::string e) {
    events.push_back(std::move(e));
    scene().destroy(object());
  }
};

// Runs `check` in its late update: after the frame's fixed steps, before its removals.
class LateCheck : public engine::Component {
 public:
  // Must be set before the first frame: calling an empty std::function throws.
  std::function<void(Scene&)> check;

 protected:
  void late_update() override { check(scene()); }
};

TEST(Physics, AnObjectWhoseRemovalWasAskedForTakesNoPartInTheNextStepsOfTheFrame) {
  test::TestEngine t;
  Object* bullet = nullptr;
  LateCheck* late = nullptr;
  t.load([&](Scene& s) {
    floor_box(s, "first", {0, 0, 5}, {1, 1, 1});
    floor_box(s, "second", {0, 0, 10}, {1, 1, 1});
    Object& zone = s.create_object("zone");
    zone.set_local_position({0, 0, 15});
    zone.add<Collider>(BoxShape{{3, 3, 3}}, true);
    bullet = &s.create_object("bullet");
    bullet->set_local_position({0, 0, -5});
    bullet->add<Collider>(SphereShape{0.3f});
    bullet->add<RigidBody>().use_gravity = false;
    // An untouched child with a tag of its own, there to show that a removal hides the whole
    // subtree from searches.
    Object& tail = s.create_object("tail", bullet);
    tail.set_tag("Tail");
    auto& one = bullet->add<OneShot>();
    // Each stop lies inside a different collider, so a bullet that still took part would record an
    // event in the second and third steps as well.
    one.stops = {{0, 0, 5}, {0, 0, 10}, {0, 0, 15}};  // in the first box, the second, the zone
    late = &s.create_object("checks").add<LateCheck>();
  });
  // Tells whether the object still exists, which the raw pointer cannot do once the frame has
  // removed it.
  const engine::Handle<Object> alive(*bullet);
  OneShot& one = *bullet->get<OneShot>();
  auto& world = engine::PhysicsWorld::in(t.scene());
  // Shows that the late check ran; otherwise its expectations could be skipped and the test still
  // pass.
  bool checked = false;
  late->check = [&](Scene& s) {
    checked = true;
    EXPECT_EQ(one.steps, 3) << "the frame holds three steps";
    EXPECT_EQ(one.events, (std::vector<std::string>{"begin:first"})) << "nothing after the removal was asked for";
    EXPECT_EQ(s.find_first<OneShot>(), nullptr);
    EXPECT_TRUE(s.find_all<OneShot>().empty());
    EXPECT_EQ(s.find_with_tag("Tail"), nullptr) << "nor its children";
    EXPECT_TRUE(s.find_all_with_tag("Tail").empty());
    // The ray goes straight down through the third stop at z 15. The zone there is a trigger, so
    // it cannot answer in the bullet's place.
    EXPECT_FALSE(world.ray_cast({0, 5, 15}, {0, -1, 0}, 10)) << "nor do rays meet it";
    EXPECT_TRUE(alive) << "the object itself goes at the end of the frame";
  };
  // Three steps of 0.02 s in one frame, so steps follow the request before the frame's end carries
  // out the removal.
  t.frame(0.06);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(alive);
  // The boxes and the zone have no RigidBody and are not counted, so the bullet's was the only
  // one.
  EXPECT_EQ(world.body_count(), 0u);
}

TEST(Physics, AHitZoneMovedWithItsCreatureIsWhereTheRayFindsIt) {
  test::TestEngine t;
  Object* root = nullptr;
  t.load([&](Scene& s) { root = &creature(s, {0, 0, 5}); });
  t.frame(kStep);
  root->set_position({3, 0, 5});  // moved by its agent
  t.frame(kStep);
  auto& world = engine::PhysicsWorld::in(t.scene());
  // Both rays run at the height of the head's centre, one through its old place and one through
  // the new, so a zone left behind fails both checks.
  auto miss = world.ray_cast({0, 1.6f, 0}, {0, 0, 1}, 20);
  auto hit = world.ray_cast({3, 1.6f, 0}, {0, 0, 1}, 20);
  EXPECT_FALSE(miss);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().tag(), "Headshot");
}

TEST(Physics, AnImpulseChangesTheVelocityByImpulseOverMassAtOnce) {
  struct Case {
    float mass;
    glm::vec3 impulse;
  };
  // The expected changes are (0, 5, 0), (0, 2.5, 0) and (6, 0, -2); the last gives a squared speed
  // of 36 + 4 = 40.
  const Case cases[] = {{1.0f, {0, 5, 0}}, {2.0f, {0, 5, 0}}, {0.5f, {3, 0, -1}}};
  for (const Case& c : cases) {
    test::TestEngine t;
    RigidBody* body = nullptr;
    t.load([&](Scene& s) {
      Object& o = s.create_object("b");
      o.add<Collider>(SphereShape{0.5f});
      body = &o.add<RigidBody>();
      body->mass = c.mass;
      body->use_gravity = false;
    });
    t.frame(kStep);
    const glm::vec3 before = body->velocity();
    body->add_impulse(c.impulse);
    // No frame runs between the impulse and this reading, so the change has to happen within the
    // call itself.
    const glm::vec3 change = body->velocity() - before;
    EXPECT_NEAR(glm::distance(change, c.impulse / c.mass), 0.0f, 1e-5f);
    // With no gravity and nothing to touch, the body was at rest, so its whole speed comes from
    // the impulse.
    EXPECT_NEAR(body->squared_speed(), glm::dot(c.impulse / c.mass, c.impulse / c.mass), 1e-4f);
  }
}

TEST(Physics, TimeScaleZeroHoldsTheWorld) {
  test::TestEngine t;
  Object* b = nullptr;
  t.load([&](Scene& s) { b = &ball(s, "ball", {0, 10, 0}, 0.5f); });
  // Lets the ball start falling first, so that holding still afterwards is the doing of the time
  // scale.
  t.frames(5, kStep);
  const float y = b->position().y;
  t.engine.clock().set_time_scale(0.0f);
  t.frames(50, kStep);
  // Compared exactly: even a tiny step would move a falling ball.
  EXPECT_EQ(b->position().y, y);
}

TEST(Physics, AnInactiveObjectsCollidersTakeNoPart) {
  test::TestEngine t;
  Object* variant = nullptr;
  t.load([&](Scene& s) {
    variant = &s.create_object("variant");
    Object& wall = s.create_object("wall", variant);
    wall.set_local_position({0, 0, 5});
    wall.add<Collider>(BoxShape{{4, 4, 1}});
    // Only the parent is switched off; the wall's collider has to follow it.
    variant->set_active(false);
  });
  t.frame(kStep);
  auto& world = engine::PhysicsWorld::in(t.scene());
  EXPECT_FALSE(world.ray_cast({0, 0, 0}, {0, 0, 1}, 20));
  variant->set_active(true);
  // The change is given one frame before the ray is cast, as after the switch to inactive.
  t.frame(kStep);
  EXPECT_TRUE(world.ray_cast({0, 0, 0}, {0, 0, 1}, 20));
}

TEST(Physics, RemovingABodyMidContactLeavesNoDanglingEvents) {
  test::TestEngine t;
  Object* b = nullptr;
  t.load([&](Scene& s) {
    floor_box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
    // Starts with its bottom at y 0, touching the ground, so the pair exists well before the
    // destroy below.
    b = &ball(s, "ball", {0, 0.5f, 0}, 0.5f);
  });
  t.frames(5, kStep);
  t.scene().destroy(*b);
  t.frames(5, kStep);  // ASan would catch a stale pointer in the pair table
  EXPECT_EQ(engine::PhysicsWorld::in(t.scene()).body_count(), 0u);
}

}  // namespace
