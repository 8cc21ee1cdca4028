// What the physics world hands Bullet each step and how it takes in new and destroyed bodies:
// only the kinematic bodies and parts that moved are pushed, and a pushed part sits exactly
// where a body built in that pose would have it; new bodies are synced from their own trees,
// however much static geometry the level holds; what is destroyed leaves at once.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
using engine::PhysicsWorld;
using engine::RigidBody;
using engine::Scene;
using engine::SphereShape;

constexpr double kStep = 0.02;  // one physics step per frame

// A creature as the game builds one: a kinematic body of six hit zones on direct children.
Object& walker(Scene& s, const std::string& name, glm::vec3 at) {
  Object& root = s.create_object(name);
  root.set_local_position(at);
  root.add<RigidBody>().kinematic = true;
  auto zone = [&](const char* part, glm::vec3 place, engine::Shape shape, glm::vec3 centre = glm::vec3(0.0f)) {
    Object& o = s.create_object(part, &root);
    o.set_local_position(place);
    o.add<Collider>(std::move(shape)).center = centre;
  };
  zone("Head", {0, 1.68f, 0.02f}, SphereShape{0.19f});
  zone("Body", {0, 1.15f, 0}, BoxShape{{0.5f, 0.75f, 0.34f}});
  zone("ArmL", {-0.36f, 1.45f, 0}, BoxShape{{0.16f, 0.64f, 0.16f}}, {0, -0.3f, 0.05f});
  zone("ArmR", {0.36f, 1.45f, 0}, BoxShape{{0.16f, 0.64f, 0.16f}}, {0, -0.3f, 0.05f});
  zone("LegL", {-0.14f, 0.82f, 0}, BoxShape{{0.2f, 0.82f, 0.22f}}, {0, -0.4f, 0});
  zone("LegR", {0.14f, 0.82f, 0}, BoxShape{{0.2f, 0.82f, 0.22f}}, {0, -0.4f, 0});
  return root;
}

glm::quat swing(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// The pose both scenes end in: turned, moved, limbs swung.
struct Pose {
  glm::vec3 position{2.0f, 0.0f, 6.0f};
  glm::quat rotation = glm::angleAxis(glm::radians(33.0f), glm::vec3(0, 1, 0));
  float arms = 27.0f;
  float legs = -19.0f;
  float head = 8.0f;
};

// Every zone turns, so that the step after a pose places all six.
void pose_limbs(Object& root, float arms, float legs, float head) {
  root.find_child("Body")->set_local_rotation(swing(head * 0.5f));
  root.find_child("ArmL")->set_local_rotation(swing(arms));
  root.find_child("ArmR")->set_local_rotation(swing(-arms));
  root.find_child("LegL")->set_local_rotation(swing(legs));
  root.find_child("LegR")->set_local_rotation(swing(-legs));
  root.find_child("Head")->set_local_rotation(swing(head));
}

struct RayCase {
  glm::vec3 origin;
  glm::vec3 direction;
};

// Rays from every side, through each zone and the gaps between them.
std::vector<RayCase> rays_at(glm::vec3 target) {
  std::vector<RayCase> rays;
  for (float height : {0.2f, 0.5f, 0.8f, 1.0f, 1.15f, 1.3f, 1.45f, 1.6f, 1.7f, 1.85f}) {
    for (float across : {-0.5f, -0.38f, -0.2f, -0.05f, 0.0f, 0.1f, 0.3f, 0.45f}) {
      for (float turn : {0.0f, 90.0f, 180.0f, 250.0f}) {
        const glm::quat around = glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0));
        const glm::vec3 from = target + around * glm::vec3(across, height, -4.0f);
        rays.push_back({from, target + glm::vec3(across * 0.5f, height, 0) - from});
      }
    }
  }
  rays.push_back({target + glm::vec3(0, 4, 0), {0, -1, 0}});  // from above
  rays.push_back({target + glm::vec3(0.1f, 4, 0.05f), {0.02f, -1, 0.01f}});
  return rays;
}

struct Seen {
  std::string part;  // empty: missed
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

std::vector<Seen> cast_all(Scene& s, const std::vector<RayCase>& rays) {
  std::vector<Seen> seen;
  for (const RayCase& r : rays) {
    auto hit = PhysicsWorld::in(s).ray_cast(r.origin, r.direction, 10.0f);
    seen.push_back(hit ? Seen{hit->object().name(), hit->point, hit->normal} : Seen{});
  }
  return seen;
}

TEST(PhysicsPush, APosedBodyMeetsRaysExactlyWhereABodyBuiltInThatPoseDoes) {
  const Pose end;
  // One creature walks there over many steps, its parts pushed as they move...
  test::TestEngine walked;
  Object* root = nullptr;
  walked.load([&](Scene& s) { root = &walker(s, "walker", {0, 0, 0}); });
  for (int i = 1; i <= 30; ++i) {
    const float f = static_cast<float>(i) / 30.0f;
    root->set_local_position(end.position * f);
    root->set_local_rotation(glm::slerp(glm::quat(1, 0, 0, 0), end.rotation, f));
    pose_limbs(*root, end.arms * f * (i % 2 == 0 ? 0.5f : -0.5f), end.legs * f * 0.5f, end.head * f * 0.5f);
    walked.frame(kStep);
  }
  // The last step puts the body and every part in the end pose.
  root->set_local_position(end.position);
  root->set_local_rotation(end.rotation);
  pose_limbs(*root, end.arms, end.legs, end.head);
  walked.frame(kStep);
  // ...the other is built standing there.
  test::TestEngine built;
  built.load([&](Scene& s) {
    Object& r = walker(s, "walker", end.position);
    r.set_local_rotation(end.rotation);
    pose_limbs(r, end.arms, end.legs, end.head);
  });
  built.frame(kStep);

  const std::vector<RayCase> rays = rays_at(end.position);
  const std::vector<Seen> a = cast_all(walked.scene(), rays);
  const std::vector<Seen> b = cast_all(built.scene(), rays);
  int hits = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    EXPECT_EQ(a[i].part, b[i].part);
    EXPECT_EQ(a[i].point, b[i].point) << "the very same point, not a nearby one";
    EXPECT_EQ(a[i].normal, b[i].normal);
    if (!a[i].part.empty()) ++hits;
  }
  EXPECT_GT(hits, 150) << "the table strikes the body";
  for (const char* part : {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}) {
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [&](const Seen& s) { return s.part == part; })) << part;
  }
}

// A body of a few parts keeps them in a plain list, a larger one in Bullet's AABB tree, and
// the world's rays try each listed part's box before casting into it. Neither may change what
// a ray meets: the same creature with four more parts far out of the rays' way (so that its
// compound keeps a tree) is met at the same parts, points and normals, however it is posed.
TEST(PhysicsPush, RaysMeetABodyOfFewPartsAsTheyMeetOneOfManyParts) {
  const Pose end;
  auto posed = [&](bool with_tree) {
    auto t = std::make_unique<test::TestEngine>();
    t->load([&](Scene& s) {
      Object& r = walker(s, "walker", end.position);
      if (with_tree) {
        for (int k = 0; k < 4; ++k) {
          Object& far = s.create_object("Far", &r);
          far.set_local_position({static_cast<float>(k) - 1.5f, -30.0f, 0});
          far.add<Collider>(BoxShape{{0.1f, 0.1f, 0.1f}});
        }
      }
      r.set_local_rotation(end.rotation);
      pose_limbs(r, end.arms, end.legs, end.head);
    });
    t->frame(kStep);
    return t;
  };
  const auto few = posed(false);
  const auto many = posed(true);
  std::vector<RayCase> rays = rays_at(end.position);
  // And rays that pass between the parts, just outside their boxes, or end just short of them.
  for (float across : {-0.45f, -0.27f, 0.27f, 0.45f}) {
    rays.push_back({end.position + glm::vec3(across, 1.3f, -4.0f), {0, 0, 1}});
    rays.push_back({end.position + glm::vec3(across, 0.1f, -4.0f), {0.01f, 0.2f, 1}});
  }
  const std::vector<Seen> a = cast_all(few->scene(), rays);
  const std::vector<Seen> b = cast_all(many->scene(), rays);
  int hits = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    EXPECT_EQ(a[i].part, b[i].part);
    EXPECT_EQ(a[i].point, b[i].point);
    EXPECT_EQ(a[i].normal, b[i].normal);
    if (!a[i].part.empty()) ++hits;
  }
  EXPECT_GT(hits, 150);
  EXPECT_LT(hits, static_cast<int>(rays.size())) << "some rays pass the body by";
  // A ray that ends a hair short of the body meets nothing.
  EXPECT_FALSE(PhysicsWorld::in(few->scene()).ray_cast(end.position + glm::vec3(0, 1.15f, -4.0f), {0, 0, 1}, 3.5f));
}

// A bullet fired at each zone of a posed creature strikes the same zone at the same point
// whether the creature walked into its pose or was built in it.
TEST(PhysicsPush, ASweptBulletStrikesAPosedBodyWhereItStrikesOneBuiltInThatPose) {
  const Pose end;
  struct Strike {
    std::string part;
    glm::vec3 point{0.0f};
  };
  class Recorder : public engine::Component, public engine::ContactListener {
   public:
    std::vector<Strike> strikes;
    void on_contact_begin(const engine::Collision& c) override {
      strikes.push_back({c.object().name(), c.contacts.empty() ? glm::vec3(0.0f) : c.contacts.front().point});
    }
  };
  auto fire = [&](bool walk) {
    test::TestEngine t;
    Object* root = nullptr;
    t.load([&](Scene& s) { root = &walker(s, "walker", walk ? glm::vec3(0.0f) : end.position); });
    if (walk) {
      for (int i = 1; i <= 12; ++i) {
        const float f = static_cast<float>(i) / 12.0f;
        root->set_local_position(end.position * f);
        root->set_local_rotation(glm::slerp(glm::quat(1, 0, 0, 0), end.rotation, f));
        pose_limbs(*root, -end.arms * f, end.legs * f * 0.5f, end.head * f * 0.5f);
        t.frame(kStep);
      }
    }
    root->set_local_position(end.position);
    root->set_local_rotation(end.rotation);
    pose_limbs(*root, end.arms, end.legs, end.head);
    t.frame(kStep);
    std::vector<Strike> strikes;
    for (float height : {0.3f, 0.7f, 1.0f, 1.2f, 1.4f, 1.7f}) {
      for (float across : {-0.36f, -0.14f, 0.0f, 0.14f, 0.36f}) {
        Object& bullet = t.scene().create_object("bullet");
        bullet.set_local_position(end.position + glm::vec3(across, height, -6.0f));
        bullet.add<Collider>(SphereShape{0.03f});
        auto& body = bullet.add<RigidBody>();
        body.mass = 0.02f;
        body.use_gravity = false;
        body.continuous = true;
        body.set_velocity({0, 0, 300});
        auto& recorder = bullet.add<Recorder>();
        t.frames(3, kStep);
        strikes.push_back(recorder.strikes.empty() ? Strike{} : recorder.strikes.front());
        t.scene().destroy(bullet);
        t.frame(kStep);
      }
    }
    return strikes;
  };
  const std::vector<Strike> walked = fire(true);
  const std::vector<Strike> built = fire(false);
  ASSERT_EQ(walked.size(), built.size());
  int struck = 0;
  for (std::size_t i = 0; i < walked.size(); ++i) {
    SCOPED_TRACE("bullet " + std::to_string(i));
    EXPECT_EQ(walked[i].part, built[i].part);
    EXPECT_EQ(walked[i].point, built[i].point);
    if (!walked[i].part.empty()) ++struck;
  }
  EXPECT_GT(struck, 10);
}

TEST(PhysicsPush, OnlyTheBodiesAndPartsThatMovedArePushed) {
  test::TestEngine t;
  Object* root = nullptr;
  Object* still = nullptr;
  t.load([&](Scene& s) {
    root = &walker(s, "walker", {0, 0, 0});
    still = &walker(s, "still", {5, 0, 0});
    // A zone below a joint of its own: whatever lies between may move, so it is placed each step.
    Object& joint = s.create_object("Joint", still->find_child("ArmR"));
    Object& hand = s.create_object("Hand", &joint);
    hand.set_local_position({0, -0.6f, 0});
    hand.add<Collider>(SphereShape{0.08f});
  });
  t.frame(kStep);
  auto& world = PhysicsWorld::in(t.scene());
  struct Case {
    const char* what;
    std::function<void()> move;
    std::size_t bodies;
    std::size_t parts;
  };
  const std::vector<Case> cases = {
      {"nothing moved", [] {}, 0, 1},
      {"one arm swung", [&] { root->find_child("ArmL")->set_local_rotation(swing(20)); }, 0, 2},
      {"the same arm left where it is", [&] { root->find_child("ArmL")->set_local_rotation(swing(20)); }, 0, 1},
      {"the body walked",
       [&] {
         root->set_local_position({0, 0, 0.1f});
       },
       1, 1},
      {"the body turned and two legs swung",
       [&] {
         root->set_local_rotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
         root->find_child("LegL")->set_local_rotation(swing(10));
         root->find_child("LegR")->set_local_rotation(swing(-10));
       },
       1, 3},
      {"both bodies walked",
       [&] {
         root->set_local_position({0, 0, 0.2f});
         still->set_local_position({5, 0, 0.1f});
       },
       2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move();
    t.frame(kStep);
    EXPECT_EQ(world.last_push().bodies, c.bodies);
    EXPECT_EQ(world.last_push().parts, c.parts) << "the hand below its joint is placed every step";
  }
}

// A kinematic body that stands still costs its step nothing, and still meets rays and bullets.
TEST(PhysicsPush, AKinematicBodyThatDidNotMoveIsNotPushedYetStaysWhereItIs) {
  test::TestEngine t;
  t.load([&](Scene& s) {
    for (int i = 0; i < 20; ++i) walker(s, "w" + std::to_string(i), {static_cast<float>(i) * 2.0f, 0, 0});
  });
  t.frame(kStep);
  auto& world = PhysicsWorld::in(t.scene());
  for (int i = 0; i < 10; ++i) {
    t.frame(kStep);
    EXPECT_EQ(world.last_push().bodies, 0u);
    EXPECT_EQ(world.last_push().parts, 0u);
  }
  auto hit = world.ray_cast({14, 1.68f, -3}, {0, 0, 1}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Head");
  EXPECT_EQ(hit->body->object().name(), "w7");
}

TEST(PhysicsSync, NewBodiesAmongManyStaticCollidersTakeTheirOwnCollidersAndNoOthers) {
  test::TestEngine t;
  constexpr int kStatics = 3000;
  t.load([&](Scene& s) {
    Object& level = s.create_object("level");
    for (int i = 0; i < kStatics; ++i) {
      Object& wall = s.create_object("wall", &level);
      wall.set_local_position({static_cast<float>(i % 60) * 3.0f, -5.0f, static_cast<float>(i / 60) * 3.0f});
      wall.add<Collider>(BoxShape{{1, 1, 1}});
    }
  });
  t.frame(kStep);
  auto& world = PhysicsWorld::in(t.scene());
  ASSERT_EQ(world.collider_count(), static_cast<std::size_t>(kStatics));
  // Creatures arrive over several frames, and one takes a rider that has a body of its own.
  std::vector<Object*> spawned;
  for (int wave = 0; wave < 5; ++wave) {
    for (int k = 0; k < 10; ++k) {
      const float x = static_cast<float>(wave * 10 + k) * 2.0f;
      spawned.push_back(&t.scene().instantiate(engine::Template{"walker",
                                                                [](Object& root) {
                                                                  Scene& s = root.scene();
                                                                  root.add<RigidBody>().kinematic = true;
                                                                  Object& head = s.create_object("Head", &root);
                                                                  head.set_local_position({0, 1.68f, 0});
                                                                  head.add<Collider>(SphereShape{0.19f});
                                                                  Object& body = s.create_object("Body", &root);
                                                                  body.set_local_position({0, 1.15f, 0});
                                                                  body.add<Collider>(BoxShape{{0.5f, 0.75f, 0.34f}});
                                                                }},
                                               {x, 0, 0}, glm::quat(1, 0, 0, 0)));
    }
    t.frame(kStep);
  }
  // A body added later to a creature's head takes that head from the creature's compound.
  Object& ridden = *spawned[7];
  ridden.find_child("Head")->add<RigidBody>().kinematic = true;
  t.frame(kStep);
  EXPECT_EQ(world.body_count(), spawned.size() + 1);
  EXPECT_EQ(world.collider_count(), static_cast<std::size_t>(kStatics) + 2 * spawned.size());
  for (std::size_t i = 0; i < spawned.size(); ++i) {
    SCOPED_TRACE("creature " + std::to_string(i));
    const float x = static_cast<float>(i) * 2.0f;
    auto body = world.ray_cast({x, 1.15f, -3}, {0, 0, 1}, 5);
    auto head = world.ray_cast({x, 1.68f, -3}, {0, 0, 1}, 5);
    ASSERT_TRUE(body && head);
    EXPECT_EQ(body->object().name(), "Body");
    ASSERT_NE(body->body, nullptr);
    EXPECT_EQ(&body->body->object(), spawned[i]);
    EXPECT_EQ(head->object().name(), "Head");
    ASSERT_NE(head->body, nullptr);
    EXPECT_EQ(&head->body->object(), i == 7 ? ridden.find_child("Head") : spawned[i]);
  }
  auto wall = world.ray_cast({3, 0, 3}, {0, -1, 0}, 10);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->object().name(), "wall");
  EXPECT_EQ(wall->body, nullptr) << "the level's geometry stays static";
}

// Creatures destroyed in any order leave rays, overlaps and contacts the moment it is asked,
// and the world goes on finding every one that is left.
TEST(PhysicsSync, DestroyedObjectsLeaveAtOnceAndTheRestStayFound) {
  test::TestEngine t;
  constexpr int kCount = 40;
  std::vector<Object*> walkers;
  t.load([&](Scene& s) {
    Object& ground = s.create_object("ground");
    ground.set_local_position({0, -0.5f, 0});
    ground.add<Collider>(BoxShape{{200, 1, 200}});
    for (int i = 0; i < kCount; ++i) walkers.push_back(&walker(s, "w" + std::to_string(i), {i * 2.0f, 0, 0}));
  });
  t.frame(kStep);
  auto& world = PhysicsWorld::in(t.scene());
  std::vector<bool> gone(kCount, false);
  // Every seventh, wrapping round: an order unlike the order they came in.
  for (int round = 0; round < 4; ++round) {
    for (int n = 0; n < 6; ++n) {
      const int i = (round * 6 + n) * 7 % kCount;
      if (gone[static_cast<std::size_t>(i)]) continue;
      t.scene().destroy(*walkers[static_cast<std::size_t>(i)]);
      gone[static_cast<std::size_t>(i)] = true;
      const float x = static_cast<float>(i) * 2.0f;
      EXPECT_FALSE(world.ray_cast({x, 1.15f, -3}, {0, 0, 1}, 5)) << "at once, before the frame ends";
      EXPECT_TRUE(world.overlap_sphere({x, 1.15f, 0}, 0.3f).empty());
    }
    t.frame(kStep);
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE("creature " + std::to_string(i));
      auto hit = world.ray_cast({i * 2.0f, 1.68f, -3}, {0, 0, 1}, 5);
      EXPECT_EQ(static_cast<bool>(hit), !gone[static_cast<std::size_t>(i)]);
      if (hit) {
        EXPECT_EQ(hit->object().name(), "Head");
        EXPECT_EQ(hit->body->object().name(), "w" + std::to_string(i));
      }
    }
  }
  const auto left = static_cast<std::size_t>(std::count(gone.begin(), gone.end(), false));
  EXPECT_EQ(world.body_count(), left);
  EXPECT_EQ(world.collider_count(), 1 + 6 * left);
}

}  // namespace
