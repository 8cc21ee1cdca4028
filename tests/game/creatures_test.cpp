// Creatures in the real level scene: chase and attack ranges, strikes, hit reactions,
// deaths, the player's death, health in 32-bit float, healing zones and billboards.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/EnemyPower.hpp"
#include "game/HitFlinch.hpp"
#include "game/LookAtCamera.hpp"
#include "game/ScreenFacingBar.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "game/hits.hpp"
#include "game/playerPowerIncrese.hpp"
#include "level_fixture.hpp"
#include "packages/minimap.hpp"

namespace {

using engine::Object;
using test::Level;

// A level whose own waves never come, so that the test places its creatures itself.
struct Arena : Level {
  // Level builds the scene first, so the spawner can be found here. A countdown of a million
  // seconds outlasts any test by far: the longest here plays about ten seconds.
  explicit Arena(int level = 0, double frame_seconds = test::kFrame) : Level(level, -1, frame_seconds) {
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    seconds(0.5);  // the player settles on the ground
  }
  // The creature is turned toward the player, so `at` must differ from the player's position or
  // there is no direction to look in. The one frame also runs the creature's own logic, so its
  // flags may already be set by the real player when this returns; a test that needs them down
  // clears them itself.
  Object& spawn(glm::vec3 at, const engine::Template& kind = game::creature_templates().walker) {
    Object& c = scene().instantiate(kind, at, engine::look_rotation(player().position() - at));
    frames(1);  // awake -> start
    return c;
  }
  // Looked up by tag at each call and dereferenced unchecked, so the scene must hold an object
  // tagged "Player".
  Object& player() { return *scene().find_with_tag("Player"); }
};

// A bare object stands in for the player, so that the distance can be set exactly and the decision
// of a single frame read off the controller's flags.
TEST(Creatures, ChaseAndAttackRangesAreStrict) {
  struct Case {
    float distance;
    bool shot;
    bool runs;
    bool attacks;
  };
  const Case cases[] = {
      {2.99f, false, false, true},                                 // attack: strictly below 3
      {3.0f, false, true, false},                                  // exactly 3: chase
      {25.99f, false, true, false}, {26.0f, false, false, false},  // exactly 26 and never shot: no reaction
      {60.0f, true, true, false},                                  // shot: chases from any distance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Arena a;
    Object& creature = a.spawn({10, 0, 10});
    auto& hunt = *creature.get<enemyAttack>();
    auto& ec = *creature.get<enemycontroller>();
    Object& target = a.scene().create_object("Target");
    hunt.player = target.handle();
    hunt.bullet = c.shot;
    // The spawn frame may have raised these against the real player. Cleared, they show what the
    // one frame below decides about the target.
    ec.run = false;
    ec.attack = false;
    // At the case's distance as the creature measures it: the sum's rounding does not bring it nearer.
    const glm::vec3 from = creature.position();
    // Adding the distance to a position near 10 rounds in float. For the case of 3, a measured
    // 2.9999998 would already count as an attack, so x is moved up by the smallest float step
    // until the measured distance is no less than the one asked for.
    glm::vec3 to = from + glm::vec3(c.distance, 0, 0);
    while (glm::distance(from, to) < c.distance) to.x = std::nextafter(to.x, 1.0e9f);
    target.set_position(to);
    // One frame and no more: a chasing creature would move and leave the distance under test.
    a.frames(1);
    EXPECT_EQ(ec.run, c.runs);
    EXPECT_EQ(ec.attack, c.attacks);
    // Both a chase and an attack must have switched the wandering off. The case at 26, where
    // nothing happens, makes no claim about it.
    if (c.runs || c.attacks) {
      EXPECT_FALSE(creature.get<BL_RandomBot>()->enabled()) << "wandering is over for good";
    }
  }
}

// The steering interval is read from the agent: 1 is every frame, 2 every second one, 3 every
// third. It grows from 1 to 2 somewhere between 14 and 17 units and to 3 between 17 and 24, and a
// hit brings it back to 1 even at 40.
TEST(Creatures, TheCrowdSteersACreatureEveryFrameNearThePlayerOrWhenHitAndInTurnsFarAway) {
  struct Case {
    float distance;
    bool hit;
    int steer_every;
  };
  // The cases at 17, 24 and 40 tell the distance bands apart. The two at 40 differ in the hit
  // alone, so the drop from 3 to 1 can come from nothing else. They lie beyond the chase range of
  // 26, which is why the hunt is forced on below.
  const Case cases[] = {{5.0f, false, 1},  {14.0f, false, 1}, {17.0f, false, 2},
                        {24.0f, false, 3}, {40.0f, false, 3}, {40.0f, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.hit ? " hit" : ""));
    Arena a;
    Object& creature = a.spawn({10, 0, 10});
    auto& hunt = *creature.get<enemyAttack>();
    Object& target = a.scene().create_object("Target");
    hunt.player = target.handle();
    hunt.bullet = true;  // hunts from any distance
    target.set_position(creature.position() + glm::vec3(c.distance, 0, 0));
    if (c.hit) {
      ASSERT_TRUE(game::hit_creature(*creature.find_child("Body"), 0));
    }
    a.frames(2);  // the hit reaction starts in the first
    const auto& ec = *creature.get<enemycontroller>();
    EXPECT_EQ(ec.HitBody, c.hit) << "reacting to the hit, alive";
    EXPECT_FALSE(ec.die);
    EXPECT_EQ(creature.get<engine::NavAgent>()->steer_every, c.steer_every);
  }
}

// The target moves in three legs of about 12, 10.8 and 11.4 units. At 2 units a second the longest
// takes 6 s, which leaves the hunter some 9 of its 15 s to close in after the target has stopped.
TEST(Creatures, AHunterFollowsAMovingTargetAndStopsToStrikeWithinRangeEachTimeItIsReached) {
  Arena a;
  Object& creature = a.spawn({0, 0, -14});
  auto& hunt = *creature.get<enemyAttack>();
  auto& ec = *creature.get<enemycontroller>();
  Object& target = a.scene().create_object("Target");
  target.set_position({-6, 0, -22});
  hunt.player = target.handle();
  hunt.bullet = true;
  // The target walks to each point at 2 wu/s, then stands; the hunter must reach it each time.
  for (const glm::vec3 to : {glm::vec3(6, 0, -22), glm::vec3(-4, 0, -18), glm::vec3(5, 0, -25)}) {
    SCOPED_TRACE(to.x);
    const float step = 2.0f * static_cast<float>(test::kFrame);
    int frames = 0;
    for (; frames < 50 * 15; ++frames) {
      const glm::vec3 left = to - target.position();
      // A full step while more than a step is left, then exactly onto `to`. That landing makes the
      // equality test below come true, and it keeps a zero-length `left` from being divided by its
      // own length.
      target.set_position(glm::length(left) > step ? target.position() + left / glm::length(left) * step : to);
      a.frames(1);
      // Both conditions are needed: the hunter may come within range while the target is still
      // walking, and that does not end the leg.
      if (target.position() == to && ec.attack) break;
    }
    // `frames` equals the limit when the loop ran out without a break, so a smaller number means
    // that the target was reached.
    EXPECT_LT(frames, 50 * 15) << "the hunter reached the target";
    const float d = glm::distance(creature.position(), target.position());
    EXPECT_LT(d, enemyAttack::kAttackRange);
    EXPECT_GT(d, 1.0f) << "it stops to strike instead of walking into the target";
    EXPECT_FALSE(ec.run);
    // The hunter's place is noted once it strikes and compared half a second later. The small
    // tolerance allows for settling, not for a step.
    const glm::vec3 at = creature.position();
    a.frames(25);
    EXPECT_LT(glm::distance(creature.position(), at), 0.05f) << "it stands while it strikes";
  }
}

// Two effects of an attack are kept apart here: the overlay comes from the attack itself, the loss
// of health from the ray. With no collider on the target, the first must happen without the
// second.
TEST(Creatures, AnAttackRaisesTheDamageSignalEvenWhenTheRayMisses) {
  Arena a;
  Object& creature = a.spawn({10, 0, 10});
  Object& target = a.scene().create_object("Target");  // no collider: the ray cannot reach it
  creature.get<enemyAttack>()->player = target.handle();
  int overlays = 0;
  for (int i = 0; i < 60; ++i) {
    // Put back 1.5 units away in every frame, so that the creature stays inside its attack range
    // of 3 however it moves.
    target.set_position(creature.position() + glm::vec3(0, 0, 1.5f));
    a.frames(1);
    // Adds one for each frame in which the overlay is up. The sum matters since the overlay hides
    // again and may be down in the last frame.
    overlays += a.flow().DamageScreen->active_self();
  }
  EXPECT_GT(overlays, 0) << "the damage overlay flashed";
  // The exact comparison holds because a bar that was never lowered has had no arithmetic done on
  // it.
  EXPECT_EQ(a.power().fill_amount(), 1.0f) << "but the bar only drops when the ray meets the player";
}

// The timing is repeated at different frame lengths, since a strike timer that counted frames
// instead of seconds would pass at one of them and fail at another.
TEST(Creatures, StrikesLandOncePerSecondAndTenEmptyThePlayersBar) {
  for (const double frame : test::kFrameLengths) {
    SCOPED_TRACE(std::to_string(frame) + " s frames");
    Arena a(0, frame);
    const glm::vec3 p = a.player().position();
    a.spawn({p.x, 0, p.z + 1.8f});
    a.steps(3);
    const float first = a.power().fill_amount();
    EXPECT_NEAR(first, 0.9f, 1e-5f) << "the first strike lands as soon as the ray reaches";
    // Counted from the first strike, this checks at about 0.9 s and the next wait at about 1.1 s,
    // one on either side of the second strike at 1 s.
    a.seconds(0.9);
    EXPECT_NEAR(a.power().fill_amount(), 0.9f, 1e-5f) << "no second strike within a second";
    a.seconds(0.2);
    EXPECT_NEAR(a.power().fill_amount(), 0.8f, 1e-5f);
    // This brings the time to about 9.6 s. The third to tenth strikes land at about 2 to 9 s, a
    // tenth of the bar each, which leaves around half a second for the loss screen to come up.
    a.seconds(8.5);
    EXPECT_EQ(a.power().fill_amount(), 0.0f);
    EXPECT_EQ(a.shown_screen(), GamEPlaY::kInterludeScreen) << "the level is lost";
  }
}

// Each attacker must keep its own strike timer: two first strikes take the bar from 1 to 0.8,
// while a shared timer would let one through and leave 0.9. Both stand about 1.9 units from the
// player, within range.
TEST(Creatures, TwoAttackersStrikeIndependently) {
  for (const double frame : test::kFrameLengths) {
    SCOPED_TRACE(std::to_string(frame) + " s frames");
    Arena a(0, frame);
    const glm::vec3 p = a.player().position();
    a.spawn({p.x - 1.0f, 0, p.z + 1.6f});
    a.spawn({p.x + 1.0f, 0, p.z + 1.6f});
    a.steps(3);
    EXPECT_NEAR(a.power().fill_amount(), 0.8f, 1e-5f);
  }
}

TEST(Creatures, AKillCountsOnceHoweverManyHitsLandOnTheDyingCreature) {
  Arena a(2);  // creature power 100: a walker's hit takes 40 / 100
  Object& creature = a.spawn({10, 0, 10});
  auto& health = *creature.get<EnemyPower>();
  // After the start, this field holds what one hit leaves of a full creature, not what it takes.
  // Passing 60 of 100 to the function below therefore lowers the bar by 0.4.
  EXPECT_FLOAT_EQ(health.bullet_power, 60.0f) << "100 minus the template's 40";
  // The handle turns false once the object is removed. The reference `creature` must not be used
  // after that.
  const engine::Handle<Object> alive(creature);
  // The bar goes 1, 0.6, 0.2, empty: the third hit kills, and the other six land on a creature
  // already dying. None of them may count again or restart its removal.
  for (int i = 0; i < 9; ++i) {
    health.enemyPowerFunction(health.bullet_power);
    a.frames(1);
  }
  EXPECT_EQ(a.counter().count, 1);
  EXPECT_EQ(creature.get<minimap::Marker>(), nullptr) << "its minimap marker is gone";
  EXPECT_FALSE(creature.get<enemyAttack>()->enabled());
  EXPECT_FALSE(creature.get<engine::NavAgent>()->enabled());
  // The six frames after the killing hit have used about 0.12 s, so this checks at about 1.8 s
  // into the death and the next wait at about 2.1 s, on either side of the removal.
  a.seconds(1.7);
  EXPECT_TRUE(alive);
  a.seconds(0.3);
  EXPECT_FALSE(alive) << "removed 2 s after the death began";
  EXPECT_EQ(a.counter().count, 1);
}

// The second creature is there to show that the bar is hidden on the dying one alone and not on
// all at once.
TEST(Creatures, ADyingCreatureHidesItsHealthBarWhileTheLivingKeepTheirs) {
  Arena a(2);
  Object& dying = a.spawn({10, 0, 10});
  Object& living = a.spawn({-10, 0, 10});
  a.frames(2);
  ASSERT_TRUE(dying.find_child("HealthBar")->active_self());
  auto& health = *dying.get<EnemyPower>();
  // The first hit leaves 0.6 of the bar, so the creature lives and its bar object must stay
  // active.
  health.enemyPowerFunction(health.bullet_power);
  a.frames(1);
  EXPECT_TRUE(dying.find_child("HealthBar")->active_self()) << "hit, not dead: the bar shows what is left";
  // The loop ends on the controller's flag and not on a count of hits, so it still holds if the
  // walker's power changes.
  while (!dying.get<enemycontroller>()->die) {
    health.enemyPowerFunction(health.bullet_power);
    a.frames(1);
  }
  a.frames(1);
  EXPECT_FALSE(dying.find_child("HealthBar")->active_self()) << "the body falls without its bar";
  EXPECT_TRUE(living.find_child("HealthBar")->active_self());
}

// Shows how the rounding of repeated subtraction decides the number of hits. A share of 0.25 is
// exact in binary, so four hits reach zero; 0.2 is not, and what is left after the fifth hit costs
// a sixth.
TEST(Creatures, HealthInThirtyTwoBitFloat) {
  struct Case {
    int level;
    float template_power;
    int hits_to_kill;
  };
  // Share = template power / creature power: 0.2 leaves 3e-8 after five hits, so six kill.
  const Case cases[] = {{2, 20.0f, 6}, {2, 25.0f, 4}, {0, 20.0f, 3}, {1, 20.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.template_power));
    Arena a(c.level);
    // A creature with no body, made of the three components that the health needs: the controller
    // that receives the death, the bar and the power.
    Object& o = a.scene().create_object("Dummy");
    auto& ec = o.add<enemycontroller>();
    auto& bar = o.add<engine::Image>();
    auto& health = o.add<EnemyPower>();
    health.powerBar = engine::Handle<engine::Image>(bar);
    // Must be set before the frame below, in which the start turns the template's power into what
    // a hit leaves: 20 of 100 becomes 80, a drop of 0.2. Set afterwards, 20 would be taken as the
    // remainder and a hit would drop 0.8.
    health.bullet_power = c.template_power;
    a.frames(1);
    int hits = 0;
    // No frame runs between the hits, as the death flag is raised within the call. The limit of 20
    // ends the loop if it never rises.
    while (!ec.die && hits < 20) {
      health.enemyPowerFunction(health.bullet_power);
      ++hits;
    }
    EXPECT_EQ(hits, c.hits_to_kill);
    // Exactly zero even when the last hit takes more than was left, as the sixth does at a share
    // of 0.2.
    EXPECT_EQ(bar.fill_amount(), 0.0f);
  }
}

TEST(Creatures, AHitReactionIgnoresFurtherHitsUntilItsStop) {
  Arena a;
  Object& creature = a.spawn({10, 0, 10});
  auto& ec = *creature.get<enemycontroller>();
  auto& anim = *creature.get<engine::Animator>();
  // Raising the flag directly starts the reaction without taking health, so no death can
  // interfere. The lock reads 1 while a reaction runs and 0 when another may start.
  ec.HitBody = true;
  a.frames(1);
  EXPECT_TRUE(anim.get_bool("Hitbody"));
  EXPECT_EQ(ec.damage_lock_for_tests(), 1);
  ec.hitFace = true;  // a head hit during the body reaction
  a.frames(2);
  EXPECT_FALSE(anim.get_bool("Hitface")) << "no second reaction";
  // The ignored head flag is lowered too. If it stayed up, a second reaction would start as soon
  // as the lock opened.
  a.seconds(1.5);
  EXPECT_FALSE(ec.hitFace);
  EXPECT_FALSE(ec.HitBody) << "the stop cleared both flags";
  EXPECT_EQ(ec.damage_lock_for_tests(), 0);
  a.seconds(0.5);  // the switchboard lowers "Hitbody" and the controller blends out of the reaction
  EXPECT_FALSE(anim.get_bool("Hitbody"));
  // Which of the three it is depends on what the creature does next, so any state outside the
  // reaction will do.
  EXPECT_TRUE(anim.is_state("Walk") || anim.is_state("Idle") || anim.is_state("Run")) << anim.current_state();
}

// The striker stands within range and would go on hitting; the wanderer is too far off to have
// begun a chase. The player's death must stop the first and leave the second as it was.
TEST(Creatures, CreaturesStopStrikingAndChasingOnceThePlayerIsDead) {
  Arena a;
  const glm::vec3 p = a.player().position();
  Object& striker = a.spawn({p.x, 0, p.z + 1.8f});
  Object& wanderer = a.spawn({20, 0, 20});
  a.frames(2);
  jumpScript::die = true;
  // Read after the death and not taken as 1, since the first strike may have landed in the two
  // frames before.
  const float bar = a.power().fill_amount();
  // Long enough for three more strikes at one a second, had the striker gone on.
  a.seconds(3);
  EXPECT_EQ(a.power().fill_amount(), bar);
  const auto& ec = *striker.get<enemycontroller>();
  EXPECT_FALSE(ec.attack);
  EXPECT_FALSE(ec.run);
  EXPECT_FALSE(ec.walk);
  EXPECT_TRUE(striker.get<engine::NavAgent>()->enabled());
  EXPECT_TRUE(wanderer.get<BL_RandomBot>()->enabled()) << "wanderers go on picking points";
}

TEST(Creatures, HealingZonesHealAtOnceThenEveryTwoSecondsAndKeepTheirCooldown) {
  for (const double frame : test::kFrameLengths) {
    SCOPED_TRACE(std::to_string(frame) + " s frames");
    Arena a(0, frame);
    auto* zone = a.scene().find_first<playerPowerIncrese>();
    ASSERT_NE(zone, nullptr);
    Object& player = a.player();
    const glm::vec3 outside = player.position();
    const glm::vec3 inside = zone->object().position();
    a.power().set_fill_amount(0.5f);
    player.set_position(inside);
    a.steps(1);
    EXPECT_NEAR(a.power().fill_amount(), 0.7f, 1e-5f) << "at once on entry";
    EXPECT_TRUE(zone->Power_Txt->active_self());
    a.seconds(1.0);
    player.set_position(outside);  // out for 3 s: the cooldown waits
    a.seconds(3.0);
    EXPECT_FALSE(zone->Power_Txt->active_self());
    player.set_position(inside);
    a.seconds(0.9);
    EXPECT_NEAR(a.power().fill_amount(), 0.7f, 1e-5f) << "the remaining second is waited inside";
    // Time inside now comes to 2.2 s, past the cooldown, and the second heal takes the bar to 0.9.
    a.seconds(0.3);
    EXPECT_NEAR(a.power().fill_amount(), 0.9f, 1e-5f);
    // At 4.3 s inside, the third heal is due. It would make 1.1, so the bar stops at 1, and the
    // text goes because there is nothing left to heal.
    a.seconds(2.1);
    EXPECT_EQ(a.power().fill_amount(), 1.0f) << "clamped";
    EXPECT_FALSE(zone->Power_Txt->active_self()) << "hidden once full";
  }
}

// Hundreds of creatures are drawn in one frame: each stays within its triangle budget (the
// body of boxes and spheres it replaced drew 2,048).
TEST(Creatures, EachKindDrawsAtMostSixteenHundredTriangles) {
  Arena a;
  const auto& kinds = game::creature_templates();
  for (const engine::Template* kind : {&kinds.walker, &kinds.runner, &kinds.brute}) {
    Object& c = a.spawn({10, 0, 10}, *kind);
    std::size_t triangles = 0;
    // The parts form a tree, walked here with a list of objects still to visit, so that meshes at
    // any depth are counted.
    std::vector<const Object*> open{&c};
    while (!open.empty()) {
      const Object* o = open.back();
      open.pop_back();
      if (const auto* r = o->get<engine::MeshRenderer>()) triangles += r->mesh->indices.size() / 3;
      for (std::size_t i = 0; i < o->child_count(); ++i) open.push_back(&o->child(i));
    }
    // The lower bound guards the count itself: a walk that found no meshes would give 0 and pass
    // the upper one.
    EXPECT_GT(triangles, 500u);
    EXPECT_LE(triangles, 1600u);
    a.scene().destroy(c);
  }
}

TEST(Creatures, LookAtCameraTurnsItsObjectToTheMainCameraMirroredWhateverItsParent) {
  Arena a;
  Object& parent = a.scene().create_object("Sign");
  parent.set_position({6, 2, -10});
  // The turned parent is the point of the test: a rotation written as local to it would leave the
  // label about 1.3 radians off the camera.
  parent.set_rotation(glm::angleAxis(1.3f, glm::vec3(0, 1, 0)));
  Object& label = a.scene().create_object("Label", &parent);
  label.add<LookAtCamera>();
  a.frames(2);
  const glm::vec3 to_camera = glm::normalize(engine::Camera::main_of(a.scene())->object().position() - label.position());
  EXPECT_GT(glm::dot(label.forward(), to_camera), 0.999f);
  // The label's front is turned to the camera, and the negative x scale flips it so that it reads
  // the right way round.
  EXPECT_EQ(label.local_scale(), glm::vec3(-1, 1, 1));
}

// A creature that stands where it is put, doing nothing of its own.
Object& stand(Arena& a, glm::vec3 at, glm::quat facing = glm::quat(1, 0, 0, 0),
              const engine::Template& kind = game::creature_templates().walker) {
  // The first frame lets the components start, and only then are the three that move it or make it
  // strike switched off. The controller, animator and health stay on, so hits, flinches and deaths
  // still play. Flags raised in that first frame are not cleared here.
  Object& c = a.scene().instantiate(kind, at, facing);
  a.frames(1);
  c.get<engine::NavAgent>()->set_enabled(false);
  c.get<BL_RandomBot>()->set_enabled(false);
  c.get<enemyAttack>()->set_enabled(false);
  a.frames(1);
  return c;
}

// The bar keeps its own size up to `full_size_depth` and grows in proportion beyond it. With a
// depth of 10 there, a bar at depth 20 would be scaled by 2, and so look as large as one at 10.
TEST(Creatures, HealthBarsLieParallelToTheScreenAndKeepTheirSizeOnScreenFarAway) {
  Arena a;
  const Object& eye = engine::Camera::main_of(a.scene())->object();
  glm::vec3 ahead = eye.forward();
  ahead.y = 0;
  ahead = glm::normalize(ahead);
  const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
  struct Case {
    float depth;
    float aside;
  };
  const Case cases[] = {{4.0f, 0.0f}, {7.0f, 3.0f}, {20.0f, -6.0f}, {45.0f, 10.0f}};
  float on_screen_far = 0.0f;  // the bar's height over its depth: its size on the screen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    glm::vec3 at = eye.position() + ahead * c.depth + side * c.aside;
    at.y = 0;
    Object& creature = stand(a, at, glm::angleAxis(0.7f * c.aside, glm::vec3(0, 1, 0)));
    creature.get<EnemyPower>()->powerBar->set_fill_amount(0.5f);  // a full bar is not shown
    a.frames(1);
    const Object& bar = *creature.find_child("HealthBar");
    const float full_size = bar.get<ScreenFacingBar>()->full_size_depth;
    EXPECT_GT(glm::dot(bar.forward(), -eye.forward()), 0.9999f) << "parallel to the screen, off its centre too";
    // Depth along the view's axis, not the straight distance to the eye: perspective shrinks
    // things by this depth, so a bar far to the side needs no extra growth.
    const float depth = glm::dot(bar.position() - eye.position(), eye.forward());
    const float growth = bar.local_scale().y;
    EXPECT_NEAR(growth, std::max(1.0f, depth / full_size), 0.02f) << "its own size near, growing with the depth far";
    if (depth > full_size) {
      // Beyond the full-size depth this is the same number for any depth. The first far case sets
      // it and the later ones are held to it.
      const float on_screen = growth / depth;
      if (on_screen_far > 0.0f) {
        EXPECT_NEAR(on_screen, on_screen_far, 0.02f * on_screen_far) << "the same size on screen";
      }
      on_screen_far = on_screen;
    }
    EXPECT_EQ(bar.local_scale().x, -growth) << "mirrored, to read the right way round";
    EXPECT_GT(bar.position().y - creature.position().y, 2.1f) << "above the head, however big";
    a.scene().destroy(creature);
  }
}

// A bar must be both below full and in view to be shown. The case at the edge is about 41 degrees
// off the view's axis and still counts as in view, while the one beside the eye, at 90 degrees,
// does not.
TEST(Creatures, HealthBarsShowOnlyWhenHurtAndOnTheScreen) {
  Arena a;
  const Object& eye = engine::Camera::main_of(a.scene())->object();
  glm::vec3 ahead = eye.forward();
  ahead.y = 0;
  ahead = glm::normalize(ahead);
  const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
  struct Case {
    const char* where;
    glm::vec3 at;  // from the eye, on the ground
    float fill;
    bool shown;
  };
  const Case cases[] = {
      {"ahead, full", ahead * 8.0f, 1.0f, false},
      {"ahead, hurt", ahead * 8.0f, 0.6f, true},
      {"far ahead, hurt", ahead * 60.0f, 0.3f, true},
      {"at the edge of the view, hurt", ahead * 8.0f + side * 7.0f, 0.6f, true},
      {"behind, hurt", -ahead * 8.0f, 0.6f, false},
      {"beside, out of the view, hurt", side * 12.0f, 0.6f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    glm::vec3 at = eye.position() + c.at;
    at.y = 0;
    Object& creature = stand(a, at);
    creature.get<EnemyPower>()->powerBar->set_fill_amount(c.fill);
    a.frames(1);
    const Object& bar = *creature.find_child("HealthBar");
    EXPECT_EQ(bar.get<ScreenFacingBar>()->shown(), c.shown);
    EXPECT_EQ(bar.get<engine::Canvas>()->enabled(), c.shown) << "drawn only when shown";
    if (c.shown) {
      EXPECT_GT(glm::dot(bar.forward(), -eye.forward()), 0.9999f);
    }
    a.scene().destroy(creature);
    a.frames(1);
  }
}

// The part must exist under that name, as the result is dereferenced unchecked.
Object& zone_of(Object& creature, const char* part) { return *creature.find_child(part); }

TEST(Creatures, AHurtingHitFlinchesAwayFromTheShooterOnTopOfTheHitReaction) {
  struct Case {
    glm::vec3 shooter;  // from the creature, which faces +Z
    float back;         // the body's lean along its own Z at the flinch's height: -1 back, 1 forward
    float side;         // along its X
  };
  // The body leans away from the shot: a shooter at +Z, in front, pushes it toward -Z, and one at
  // +X pushes it toward -X. A shot straight along one axis must leave the other still.
  const Case cases[] = {{{0, 0, 10}, -1, 0}, {{0, 0, -10}, 1, 0}, {{10, 0, 0}, 0, -1}, {{-10, 0, 0}, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shooter.x << "," << c.shooter.z);
    Arena a(2);
    Object& creature = stand(a, {10, 0, 10});
    Object& shooter = a.scene().create_object("Shooter");
    shooter.set_position(creature.position() + c.shooter);
    // The flinch finds the shooter through this handle, which can be read although stand() has
    // switched the component itself off. It must be set before the hit.
    creature.get<enemyAttack>()->player = shooter.handle();
    auto& anim = *creature.get<engine::Animator>();
    // Taken before the hit, so that the difference below is the flinch's own movement.
    const glm::vec3 rest = zone_of(creature, "Body").local_position();
    ASSERT_TRUE(game::hit_creature(zone_of(creature, "Body"), 0));
    a.frames(1);
    EXPECT_TRUE(anim.overlay_playing("FlinchBack"));
    EXPECT_TRUE(anim.get_bool("Hitbody")) << "the hit reaction's parameters go on as they always did";
    EXPECT_FALSE(anim.get_bool("attack"));
    a.seconds(0.06);  // the flinch at its height
    const glm::vec3 moved = zone_of(creature, "Body").local_position() - rest;
    EXPECT_NEAR(moved.z, 0.08f * c.back, 0.02f);
    EXPECT_NEAR(moved.x, 0.06f * c.side, 0.02f);
    // About 0.38 s after the hit: the flinch has ended, while the longer reaction beneath it is
    // still running.
    a.seconds(0.3);
    EXPECT_FALSE(anim.overlay_playing("FlinchBack")) << "over after about 0.35 s";
    EXPECT_FALSE(anim.overlay_playing("FlinchSide"));
    EXPECT_TRUE(anim.is_state("HitBody")) << "the reaction itself runs its 1.5 s";
  }
}

// The flinch is laid over the walk, so the walk must run on as if nothing had happened. A twin
// that was not hurt gives the expected values frame by frame.
TEST(Creatures, AFlinchChangesNoParameterAndNoStateOfTheWalk) {
  Arena a(2);
  // Two alike, spawned in the same frame: one is hurt, the other shows what it would have done.
  Object& hit = a.scene().instantiate(game::creature_templates().walker, {10, 0, 10}, glm::quat(1, 0, 0, 0));
  Object& twin = a.scene().instantiate(game::creature_templates().walker, {-10, 0, 10}, glm::quat(1, 0, 0, 0));
  // The first frame for both. Arena::spawn would have run one after the first creature and left
  // the two walks a frame apart, which the exact comparisons below would not forgive.
  a.frames(1);
  for (Object* c : {&hit, &twin}) {
    c->get<engine::NavAgent>()->set_enabled(false);
    c->get<BL_RandomBot>()->set_enabled(false);
    c->get<enemyAttack>()->set_enabled(false);
    c->get<enemycontroller>()->run = false;  // a chase begun in the first frame, wherever the map starts the player
    c->get<enemycontroller>()->walk = true;
  }
  a.seconds(0.3);
  auto& health = *hit.get<EnemyPower>();
  health.enemyPowerFunction(health.bullet_power);  // a hurt without a hit reaction: a blast's edge
  // At 0.02 s a frame this is 0.6 s, longer than the flinch of about 0.35 s, so its start, its end
  // and the time after it are all compared.
  for (int frame = 0; frame < 30; ++frame) {
    a.frames(1);
    const auto& h = *hit.get<engine::Animator>();
    const auto& t = *twin.get<engine::Animator>();
    if (frame == 0) {
      EXPECT_TRUE(h.overlay_playing("FlinchBack"));
    }
    EXPECT_EQ(h.current_state(), t.current_state());
    EXPECT_EQ(h.normalized_time(), t.normalized_time());
    for (const char* p : {"die", "Hitface", "Hitbody", "attack", "run", "walk"})
      EXPECT_EQ(h.get_bool(p), t.get_bool(p)) << p;
  }
  EXPECT_EQ(zone_of(hit, "Body").local_position(), zone_of(twin, "Body").local_position()) << "back in step once it is over";
}

TEST(Creatures, AKillingHitFallsOverSinksAndGoesAtTwoSecondsWithItsZonesOnItsParts) {
  Arena a(2);  // a walker's hit takes 40 / 100
  Object& creature = stand(a, {10, 0, 10});
  const engine::Handle<Object> alive(creature);
  auto& anim = *creature.get<engine::Animator>();
  auto& ec = *creature.get<enemycontroller>();
  // Three hits, as 0.4 of the bar goes with each. The frame after each hit lets the creature act
  // on it before the next.
  while (!ec.die) {
    game::hit_creature(zone_of(creature, "Body"), 0);
    a.frames(1);
  }
  EXPECT_TRUE(anim.get_bool("die"));
  EXPECT_FALSE(creature.get<HitFlinch>()->enabled()) << "the killing hit does not flinch: the fall takes over";
  EXPECT_FALSE(creature.find_child("HealthBar")->active_self()) << "no bar on a dead body";
  // Height above the creature's own origin, so the fall and the sinking are measured as movements
  // of the parts and not of the whole creature.
  auto height = [&](const char* part) { return zone_of(creature, part).position().y - creature.position().y; };
  const float standing_head = 1.68f;
  a.seconds(0.7);
  EXPECT_TRUE(anim.is_state("Die"));
  EXPECT_LT(height("Head"), 0.4f) << "down within 0.7 s";
  EXPECT_LT(height("Body"), 0.4f);
  // Where the body lies after the fall; the sinking is measured from here.
  const float lying = height("Body");
  // A dead body's zones still take hits and raise their signals, as the zones follow the parts.
  for (const char* part : {"Head", "Body", "ArmL", "LegR"}) {
    Object& zone = zone_of(creature, part);
    ASSERT_NE(zone.get<engine::Collider>(), nullptr) << part;
    EXPECT_TRUE(zone.get<engine::Collider>()->enabled()) << part;
  }
  // The signal is static and keeps its value, so it is lowered first: raised again below, it can
  // only come from the hit on the dead creature's head.
  GamEPlaY::headshot = false;
  EXPECT_TRUE(game::hit_creature(zone_of(creature, "Head"), 0));
  EXPECT_TRUE(GamEPlaY::headshot);
  // About 1.8 s into the death, so the creature must still be there. The 0.2 s that follow carry
  // it just past the two seconds.
  a.seconds(1.1);
  EXPECT_LT(height("Body"), lying - 0.2f) << "sinking into the ground";
  EXPECT_LT(height("Head"), standing_head);
  EXPECT_TRUE(alive);
  a.seconds(0.2);
  EXPECT_FALSE(alive) << "removed 2 s after the death began";
  // Still one, although the head was hit again after the death.
  EXPECT_EQ(a.counter().count, 1);
}

}  // namespace
