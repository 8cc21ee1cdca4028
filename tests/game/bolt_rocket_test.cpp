// The bolt-action rifle, the rocket launcher and the blast, on the real level scene.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/BoltActionSniperScriptKTSR.hpp"
#include "game/BulletScript.hpp"
#include "game/EnemyPower.hpp"
#include "game/RocketLauncherScriptKTSR.hpp"
#include "game/BlastShove.hpp"
#include "game/enemycontroller.hpp"
#include "game/Rocket.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/content/weapon_content.hpp"
#include "game/effects.hpp"
#include "game/enemyAttack.hpp"
#include "game/hits.hpp"
#include "game/signals.hpp"
#include "level_fixture.hpp"
#include "packages/props.hpp"

namespace {

using engine::Object;

// These indices choose the weapon a Range puts in hand. kRocket also picks the template in
// game::rocket_template and goes into a blast as its gun_index, so the numbers must keep matching
// the weapon content.
constexpr int kOldBolt = 5;    // 5 cartridges, one shot a second
constexpr int kGhostBolt = 7;  // silenced
constexpr int kRocket = 8;     // one rocket per load

// A level with a weapon in hand and no waves of its own.
struct Range : test::Level {
  explicit Range(int weapon, double frame_seconds = test::kFrame) : Level(0, weapon, frame_seconds) {
    // The countdown is pushed about a million seconds out, so no wave creature can walk into a
    // shot or a blast during a test; the creatures that get hurt are those a test places itself.
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    seconds(1.2);  // the player settles, and a first interval of a slow rifle has passed
  }
  BoltActionSniperScriptKTSR& bolt() { return *scene().find_first<BoltActionSniperScriptKTSR>(); }
  RocketLauncherScriptKTSR& launcher() { return *scene().find_first<RocketLauncherScriptKTSR>(); }
  engine::Animator& anim() { return *gun().object().get<engine::Animator>(); }
  // The press is up for exactly one frame, so a tap that falls inside the weapon's firing interval
  // is lost instead of firing later. The control flags are shared globals and not part of the
  // Range, so a test that sets one directly has to think about its value afterwards.
  void tap_fire() {
    gunHandler::fire = true;
    frames(1);
    gunHandler::fire = false;
  }
  int count_casings() { return static_cast<int>(scene().find_all<Casing>().size()); }
  // A creature standing still at `at`.
  Object& creature(glm::vec3 at) {
    // The creature runs one full frame before its movement, bot and attack components are switched
    // off, and one more after that. Its rigid body stays active, so a test that places it in the
    // air must turn gravity off itself or it falls.
    Object& c = scene().instantiate(game::creature_templates().walker, at, glm::quat(1, 0, 0, 0));
    frames(1);
    c.get<engine::NavAgent>()->set_enabled(false);
    c.get<BL_RandomBot>()->set_enabled(false);
    c.get<enemyAttack>()->set_enabled(false);
    frames(1);
    return c;
  }
  // Health is read from the fill of the power bar, a share from 0 to 1 and not points: damage of d
  // shows up as a loss of d / maxHealth.
  static float health(Object& c) { return c.get<EnemyPower>()->powerBar->fill_amount(); }
};

// ---------------------------------------------------------------- bolt action

TEST(BoltAction, TheCasingComesAfterItsDelayWhereItsPointIsThen) {
  Range r(kOldBolt);
  BoltActionSniperScriptKTSR& w = r.bolt();
  const float delay = w.Spawnpoints.casingDelayTimer;
  // The delay has to be well above the 0.06 s subtracted further down, or the "not before its
  // delay" check would have no time to run through.
  ASSERT_GT(delay, 0.1f);
  r.tap_fire();
  EXPECT_EQ(w.current_ammo(), w.ammo - 1);
  EXPECT_EQ(r.count_casings(), 0) << "no casing in the frame of the shot";
  // The port moves after the shot: the casing leaves from where it is by then.
  Object& port = *w.Spawnpoints.casingSpawnPoint.get();
  const glm::vec3 before = port.position();
  port.set_local_position(port.local_position() + glm::vec3(0, 2.0f, 0));
  const glm::vec3 later = port.position();
  // The two poses must lie more than one unit apart, so that a casing within 0.4 of the later one
  // cannot be mistaken for one that left from the earlier one.
  ASSERT_GT(glm::distance(before, later), 1.0f);
  r.seconds(delay - 0.06);
  EXPECT_EQ(r.count_casings(), 0) << "not before its delay";
  Casing* casing = nullptr;
  // Stepping frame by frame catches the casing in the frame it appears, before its own flight
  // carries it out of the tolerance. The cap of ten frames makes a casing that never comes fail
  // the check below instead of looping forever.
  for (int i = 0; i < 10 && casing == nullptr; ++i) {
    r.frames(1);
    casing = r.scene().find_first<Casing>();
  }
  ASSERT_NE(casing, nullptr);
  EXPECT_LT(glm::distance(casing->object().position(), later), 0.4f) << "at the later pose (it flies off at once)";
  EXPECT_GT(glm::distance(casing->object().position(), before), 1.0f);
}

TEST(BoltAction, TheBulletSpeedIsTheSameAtThirtyAndSixtyFramesASecond) {
  std::vector<float> speeds;
  // Each frame rate gets a level of its own. A force scaled by the frame time would make the
  // bullet at 1/30 s twice as fast as the one at 1/60 s, which the comparison after the loop would
  // show.
  for (const double frame : {1.0 / 30.0, 1.0 / 60.0}) {
    Range r(kOldBolt, frame);
    BoltActionSniperScriptKTSR& w = r.bolt();
    r.tap_fire();
    ASSERT_EQ(w.current_ammo(), w.ammo - 1);
    const BulletScript* bullet = r.scene().find_first<BulletScript>();
    ASSERT_NE(bullet, nullptr);
    // The velocity is read straight after the frame of the shot, so there is little time for
    // anything else to change it.
    speeds.push_back(glm::length(bullet->object().get<engine::RigidBody>()->velocity()));
    EXPECT_NEAR(speeds.back(), w.bulletForce, 0.01f) << "units per second, the frame time plays no part";
  }
  EXPECT_FLOAT_EQ(speeds[0], speeds[1]);
}

TEST(BoltAction, NoWalkWhileTheHipShotPlaysButAfterAnAimedShot) {
  Range r(kOldBolt);
  BoltActionSniperScriptKTSR& w = r.bolt();
  r.tap_fire();
  r.t.input.key_down(engine::Key::W);
  // The count is taken after the key goes down but before a frame has seen it, so a call scheduled
  // because of the walk would show up as a difference in the loop.
  const auto calls = r.t.engine.calls().pending_count();
  r.frames(1);
  ASSERT_TRUE(w.shooting()) << "\"Fire\" plays";
  int walked_while_shooting = 0;
  int shooting_frames = 0;
  // The state is checked before each step, so the loop leaves right after the frame in which
  // "Fire" ends. The walk expected below must therefore be back in that very frame, not some
  // frames later.
  while (w.shooting()) {
    walked_while_shooting += r.anim().get_bool("Walk");
    EXPECT_EQ(r.t.engine.calls().pending_count(), calls) << "no inspect scheduled while shooting";
    ++shooting_frames;
    r.frames(1);
  }
  // Without a minimum number of frames the zero below would also hold for a shot state that ended
  // at once.
  EXPECT_GT(shooting_frames, 5);
  EXPECT_EQ(walked_while_shooting, 0);
  EXPECT_TRUE(r.anim().get_bool("Walk")) << "walking again once \"Fire\" is over";
  r.t.input.key_up(engine::Key::W);
  // An aimed shot plays "Aim Fire", which does not hold the walk back.
  gunHandler::zoom = true;
  // The wait lets the aim settle and also outlasts the rifle's one-second interval since the hip
  // shot, so the next tap can fire.
  r.seconds(1.2);
  ASSERT_TRUE(w.aiming());
  r.tap_fire();
  r.t.input.key_down(engine::Key::W);
  r.frames(1);
  EXPECT_FALSE(w.shooting());
  EXPECT_TRUE(r.anim().get_bool("Walk"));
  r.t.input.key_up(engine::Key::W);
  gunHandler::zoom = false;
}

TEST(BoltAction, TheSilencedRigStillFlashesOnlyItsSoundChanges) {
  Range r(kGhostBolt);
  BoltActionSniperScriptKTSR& w = r.bolt();
  ASSERT_TRUE(w.silencer);
  EXPECT_TRUE(w.WeaponAttachmentRenderers.silencerRenderer->enabled()) << "the silencer is on the rifle";
  // The random flash is turned off so that the count of one particle does not hang on chance.
  w.randomMuzzleflash = false;
  // Sounds played while the level settled are dropped, so the counts below belong to this one
  // shot.
  r.t.mixer.clear_plays();
  r.tap_fire();
  EXPECT_EQ(static_cast<int>(w.muzzleParticles->particles().size()), 1);
  EXPECT_TRUE(w.muzzleFlashLight->enabled());
  EXPECT_EQ(r.plays_of("silenced_shot"), 1);
  EXPECT_EQ(r.plays_of("shot"), 0);
}

TEST(BoltAction, AllThreeReloadStatesCountAsReloadingAndTheRefillComesFirst) {
  Range r(kOldBolt);
  BoltActionSniperScriptKTSR& w = r.bolt();
  // With 5 cartridges the first tap leaves 4, the next one a frame later changes nothing, and the
  // tap after the wait leaves 3, so the reload has something to refill.
  r.tap_fire();
  r.tap_fire();
  r.seconds(1.2);
  r.tap_fire();  // two shots: the second was inside the interval
  ASSERT_LT(w.current_ammo(), w.ammo);
  gunHandler::reload = true;
  r.frames(1);
  // The rifle takes the reload request by clearing the flag, and the magazine is full in the same
  // frame, while the three reload states still have to play.
  EXPECT_FALSE(gunHandler::reload);
  EXPECT_EQ(w.current_ammo(), w.ammo) << "refilled as the bolt opens";
  std::vector<std::string> seen;
  bool always_reloading = true;
  gunHandler::fire = true;  // held through the reload
  // The loop ends at the first state outside the reload, and 200 frames bound it if the animator
  // gets stuck. Repeated frames of one state are stored once, so the list holds the order of the
  // states and not their lengths.
  for (int i = 0; i < 200; ++i) {
    r.frames(1);
    const std::string& state = r.anim().current_state();
    if (state != "Reload Open" && state != "Inser Shell" && state != "Reload Close") break;
    if (seen.empty() || seen.back() != state) seen.push_back(state);
    always_reloading = always_reloading && w.reloading();
    // A shot uses up the press, so a flag that is still set shows that the held trigger was not
    // acted on during the reload.
    EXPECT_TRUE(gunHandler::fire) << "no shot while " << state;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Reload Open", "Inser Shell", "Reload Close"}));
  EXPECT_TRUE(always_reloading);
  r.frames(2);
  EXPECT_EQ(w.current_ammo(), w.ammo - 1) << "the held press fires after \"Reload Close\"";
  gunHandler::fire = false;
}

// ---------------------------------------------------------------- rocket launcher

TEST(RocketLauncher, OneRocketPerLoadThenNoShotUntilTheDelayAndTheReloadAreOver) {
  Range r(kRocket);
  RocketLauncherScriptKTSR& w = r.launcher();
  ASSERT_EQ(w.ammo, 1);
  std::vector<double> shots;  // game time of each shot
  std::vector<double> reload_end;
  bool was_reloading = false;
  gunHandler::fire = true;  // held all along
  // The 250 frames have to span a shot, the automatic reload delay, the whole "Reload" state and a
  // second shot, or the size checks after the loop fail.
  for (int i = 0; i < 250; ++i) {
    const int before = w.current_ammo();
    const bool out_before = w.out_of_ammo();
    r.frames(1);
    // The flag is raised again after each frame because a shot can clear it; this is what makes
    // the press a held one.
    gunHandler::fire = true;
    // A drop by one marks a shot: with one rocket per load that is 1 to 0. The refill goes the
    // other way, from 0 to 1, and is not counted.
    if (w.current_ammo() == before - 1) {
      EXPECT_FALSE(out_before) << "never fired while empty";
      EXPECT_FALSE(w.reloading()) << "never fired while \"Reload\" played";
      shots.push_back(r.t.engine.clock().time_seconds());
    }
    // This catches the change from reloading to not reloading, so one time is stored for each
    // reload and not one for each frame after it.
    if (was_reloading && !w.reloading()) reload_end.push_back(r.t.engine.clock().time_seconds());
    was_reloading = w.reloading();
    EXPECT_GE(w.current_ammo(), 0);
  }
  gunHandler::fire = false;
  ASSERT_GE(shots.size(), 2u);
  ASSERT_GE(reload_end.size(), 1u);
  // The gap must cover the wait before the reload plus the length of the clip. The 0.05 s taken
  // off allows for times that are only sampled at frame ends.
  EXPECT_GT(shots[1] - shots[0], w.autoReloadDelay + r.anim().controller->find_state("Reload")->length_seconds - 0.05);
  EXPECT_LE(shots[1] - reload_end[0], 0.05) << "the held press fires as soon as the reload is over";
}

TEST(RocketLauncher, TheReloadControlIsNeitherReadNorCleared) {
  Range r(kRocket);
  RocketLauncherScriptKTSR& w = r.launcher();
  // The bolt-action rifle clears this flag when it reloads. The launcher leaves it alone, which is
  // why the test has to lower it again at the end.
  gunHandler::reload = true;
  r.seconds(1.0);
  EXPECT_TRUE(gunHandler::reload) << "left set for whoever reads it";
  EXPECT_FALSE(w.reloading());
  EXPECT_EQ(w.current_ammo(), w.ammo);
  gunHandler::reload = false;
}

TEST(RocketLauncher, NeverShowsOutOfAmmoAndTheLoadedRocketHidesUntilItsDelay) {
  Range r(kRocket);
  RocketLauncherScriptKTSR& w = r.launcher();
  engine::MeshRenderer& loaded = *w.projectileRenderer.get();
  ASSERT_TRUE(loaded.enabled());
  r.tap_fire();
  EXPECT_EQ(w.current_ammo(), 0);
  EXPECT_TRUE(loaded.enabled()) << "still shown in the frame of the shot";
  // The shot empties the launcher in one frame, and the next frame finds it empty and hides the
  // rocket, so the two effects need separate steps.
  r.frames(1);
  EXPECT_TRUE(w.out_of_ammo());
  EXPECT_FALSE(loaded.enabled()) << "hidden once found empty";
  EXPECT_EQ(w.currentAmmoText->text, "0");
  const double hidden_at = r.t.engine.clock().time_seconds();
  bool shown_early = false;
  // The loop stops 0.03 s short of the delay so that frame rounding cannot step over it; the 0.1 s
  // afterwards then carries the clock safely past the moment the rocket returns.
  while (r.t.engine.clock().time_seconds() - hidden_at < w.showProjectileDelay - 0.03) {
    EXPECT_NE(w.currentWeaponText->text, "OUT OF AMMO");
    shown_early = shown_early || loaded.enabled();
    r.frames(1);
  }
  EXPECT_FALSE(shown_early);
  r.seconds(0.1);
  EXPECT_TRUE(loaded.enabled()) << "shown after its delay";
  for (int i = 0; i < 100; ++i) {
    r.frames(1);
    EXPECT_NE(w.currentWeaponText->text, "OUT OF AMMO");
  }
  EXPECT_EQ(w.currentWeaponText->text, "ROCKET");
}

TEST(RocketLauncher, TheRocketFliesByItselfAndItsBlastHurtsTheCreatureItMeets) {
  Range r(kRocket);
  // Twenty units above the player the level's own geometry is out of the way. With no rotation the
  // rocket flies along +Z towards the creature 6 units ahead, whose origin lies 1.3 below the line
  // of flight so that the rocket meets its body.
  const glm::vec3 at = r.scene().find_with_tag("Player")->position() + glm::vec3(0, 20, 0);
  Object& c = r.creature(at + glm::vec3(0, -0.9f, 6.0f));
  c.get<engine::RigidBody>()->use_gravity = false;
  Object& rocket = r.scene().instantiate(game::rocket_template(kRocket), at + glm::vec3(0, 0.4f, 0), glm::quat(1, 0, 0, 0));
  // The handle turns false once the object is destroyed. The plain reference must not be used
  // after the explosion, so the later check goes through the handle.
  const engine::Handle<Object> flying(rocket);
  r.frames(2);
  ASSERT_TRUE(flying);
  EXPECT_GT(glm::length(rocket.get<engine::RigidBody>()->velocity()), 10.0f) << "no one gave it a velocity";
  EXPECT_EQ(Range::health(c), 1.0f);
  r.seconds(0.5);
  EXPECT_FALSE(flying) << "it exploded";
  EXPECT_LT(Range::health(c), 1.0f);
  EXPECT_NE(r.scene().find_first<Explosion>(), nullptr);
}

TEST(Shots, EveryKindOfWeaponCountsEachShotForTheKickAndTheAccuracy) {
  for (const int weapon : {0, kOldBolt, kRocket}) {
    Range r(weapon);
    const WeaponCommon& w = *r.scene().find_first<WeaponCommon>();
    // The shot counter is global and keeps growing from one weapon to the next, so the test
    // compares the difference and not the value.
    const int counted = game::signals::feedback::shots;
    const int ammo = w.current_ammo();
    gunHandler::fire = true;
    // The loop stops in the frame the ammo changes and the trigger is released right after, so an
    // automatic weapon does not get a second shot in. The 30 frames leave time for a weapon that
    // does not fire at once.
    for (int i = 0; i < 30 && w.current_ammo() == ammo; ++i) r.frames(1);
    gunHandler::fire = false;
    ASSERT_EQ(w.current_ammo(), ammo - 1) << "weapon " << weapon << " fires";
    EXPECT_EQ(game::signals::feedback::shots - counted, 1) << "weapon " << weapon;
  }
}

TEST(Shots, ARocketThatHurtsCreaturesCountsAsOneHitHoweverManyItHurts) {
  Range r(kRocket);
  const glm::vec3 at = r.scene().find_with_tag("Player")->position() + glm::vec3(0, 20, 0);
  std::vector<Object*> hurt;  // the one the rocket meets, and one beside it
  for (const float side : {0.0f, 1.2f}) {
    hurt.push_back(&r.creature(at + glm::vec3(side, -0.9f, 6.0f)));
    hurt.back()->get<engine::RigidBody>()->use_gravity = false;
  }
  // The baseline is taken before the rocket exists. Two creatures hurt by one blast must raise the
  // count by 1, not 2.
  const int hits = game::signals::feedback::hits;
  r.scene().instantiate(game::rocket_template(kRocket), at + glm::vec3(0, 0.4f, 0), glm::quat(1, 0, 0, 0));
  r.seconds(0.5);
  for (Object* c : hurt) EXPECT_LT(Range::health(*c), 1.0f) << "both are in the blast";
  EXPECT_EQ(game::signals::feedback::hits - hits, 1);
}

// ---------------------------------------------------------------- the blast

TEST(Blast, DamageFallsOffWithDistanceAndAWallStopsIt) {
  Range r(0);
  const glm::vec3 base = r.scene().find_with_tag("Player")->position() + glm::vec3(0, 30, 0);
  // Seen from the blast, the near creature is 1 unit to the side and the far one 3.2, both within
  // the radius of 4, while the last one at 6 is beyond it. The covered one at 2 is closer than the
  // far one, so only the wall between can spare it.
  Object& near = r.creature(base + glm::vec3(1.0f, 0, 0));
  Object& far = r.creature(base + glm::vec3(-3.2f, 0, 0));
  Object& covered = r.creature(base + glm::vec3(0, 0, 2.0f));
  Object& outside = r.creature(base + glm::vec3(0, 0, -6.0f));
  for (Object* c : {&near, &far, &covered, &outside}) c->get<engine::RigidBody>()->use_gravity = false;
  Object& wall = r.scene().create_object("Wall");
  wall.set_position(base + glm::vec3(0, 1.0f, 1.0f));
  wall.add<engine::Collider>(engine::BoxShape{{3, 4, 0.2f}});
  r.frames(1);  // the wall reaches the world
  // The result is the number of creatures hurt: near and far make 2, and those behind the wall or
  // out of reach are not counted.
  const int hit = game::blast_at(r.scene(), base + glm::vec3(0, 1.0f, 0), {.radius = 4.0f});
  EXPECT_EQ(hit, 2);
  const float near_loss = 1.0f - Range::health(near);
  const float far_loss = 1.0f - Range::health(far);
  EXPECT_GT(near_loss, 0.0f);
  EXPECT_GT(far_loss, 0.0f);
  EXPECT_GT(near_loss, far_loss * 1.3f) << "less further out";
  EXPECT_EQ(Range::health(covered), 1.0f) << "behind the wall";
  EXPECT_EQ(Range::health(outside), 1.0f);
  // At the centre a blast takes what one bullet takes.
  Object& centre = r.creature(base + glm::vec3(0, 0, -20.0f));
  centre.get<engine::RigidBody>()->use_gravity = false;
  r.frames(1);
  // Aiming at the "Body" child and not at the creature's origin puts the distance at zero, where
  // the falloff takes nothing away.
  game::blast_at(r.scene(), centre.find_child("Body")->position(), {.radius = 4.0f});
  // bullet_power is what a bullet leaves of 100, so the damage is the remainder: a value of 90
  // would mean 10 points, or a loss of 0.1 on a maxHealth of 100.
  const float bullet_share = 100.0f - r.scene().find_first<EnemyPower>()->bullet_power;
  EXPECT_NEAR(1.0f - Range::health(centre), bullet_share / centre.get<EnemyPower>()->maxHealth, 0.02f);
}

TEST(Blast, SetsOffABarrelInReach) {
  Range r(0);
  props::ExplosiveBarrel* barrel = r.scene().find_first<props::ExplosiveBarrel>();
  ASSERT_NE(barrel, nullptr);
  const engine::Handle<props::ExplosiveBarrel> alive(*barrel);
  game::blast_at(r.scene(), barrel->object().position() + glm::vec3(1.5f, 0.2f, 0), {.radius = 3.0f});
  // The blast just raises the barrel's flag; the burst follows in the next frames, so the pointer
  // is still good here and the handle is needed after them.
  EXPECT_TRUE(barrel->explode);
  r.frames(2);
  EXPECT_FALSE(alive) << "it burst";
}

}  // namespace

namespace {

TEST(Blast, AGrenadeAndABarrelHurtTheCreaturesNearThem) {
  Range r(0);
  // A grenade dropped by a creature, its fuse about to run out.
  const glm::vec3 base = r.scene().find_with_tag("Player")->position() + glm::vec3(0, 30, 0);
  Object& c = r.creature(base);
  c.get<engine::RigidBody>()->use_gravity = false;
  Object& grenade = r.scene().instantiate(game::weapon_templates().grenade, base + glm::vec3(1.5f, 1.0f, 0),
                                          glm::quat(1, 0, 0, 0));
  grenade.get<engine::RigidBody>()->use_gravity = false;
  r.frames(1);
  // The velocity is zeroed after the first frame, so whatever that frame gave the grenade is gone
  // and it stays within reach until the fuse ends.
  grenade.get<engine::RigidBody>()->set_velocity({0, 0, 0});  // held where it was thrown
  r.seconds(3.0);
  EXPECT_LT(Range::health(c), 1.0f) << "the grenade's burst";
  // A barrel set off next to a creature.
  props::ExplosiveBarrel* barrel = r.scene().find_first<props::ExplosiveBarrel>();
  ASSERT_NE(barrel, nullptr);
  Object& near_barrel = r.creature(barrel->object().position() + glm::vec3(0, -0.6f, 2.0f));
  r.frames(1);
  // This creature stands in the live level with gravity on, so its loss is measured from its
  // health just before the burst and not from a full bar.
  const float before = Range::health(near_barrel);
  barrel->explode = true;
  r.frames(2);
  EXPECT_LT(Range::health(near_barrel), before) << "the barrel's burst";
}

// A blast throws the creature it kills away from its centre in a low arc before it falls, and
// makes one that lives stagger where it stands.
TEST(Blast, ItThrowsTheCreatureItKillsAwayAndStaggersOneThatLives) {
  Range r(kRocket);
  const glm::vec3 player = r.scene().find_with_tag("Player")->position();
  const glm::vec3 at = player + glm::vec3(0, 0, 9);
  Object& doomed = r.creature(at);
  Object& hardy = r.creature(at + glm::vec3(4.0f, 0, 0));
  // With a twentieth of its health left the creature 1 unit from the centre dies in the blast. The
  // other has a full bar and stands 5 units off, still inside the radius of 6, so it is hurt and
  // lives.
  doomed.get<EnemyPower>()->powerBar->set_fill_amount(0.05f);
  const glm::vec3 centre = at + glm::vec3(-1.0f, 0.5f, 0);
  const glm::vec3 doomed_before = doomed.position();
  const glm::vec3 hardy_before = hardy.position();
  ASSERT_EQ(game::blast_at(r.scene(), centre, {.radius = 6.0f, .gun_index = kRocket}), 2);
  // Three frames in, the thrown creature is still rising; the 0.6 s that follow are enough for it
  // to land. The centre lies on its -X side, so the throw has to show as a gain in x.
  r.frames(3);
  EXPECT_TRUE(doomed.get<BlastShove>()->thrown()) << "off its feet";
  EXPECT_GT(doomed.position().y, doomed_before.y + 0.1f) << "in an arc";
  r.seconds(0.6);
  EXPECT_FALSE(doomed.get<BlastShove>()->thrown()) << "and down again";
  const glm::vec3 moved = doomed.position() - doomed_before;
  EXPECT_GT(moved.x, 1.0f) << "away from the blast";
  EXPECT_NEAR(doomed.position().y, doomed_before.y, 0.3f);
  EXPECT_TRUE(doomed.get<enemycontroller>()->die);
  EXPECT_FALSE(hardy.get<enemycontroller>()->die);
  EXPECT_LT(glm::length(hardy.position() - hardy_before), 0.3f) << "the one that lives stands its ground";
  EXPECT_FALSE(hardy.get<BlastShove>()->thrown());
}

TEST(Scope, TheReticleHidesTheRifleAndTheCrosshairAndTheKnifeShowsOnlyInItsSwing) {
  Range r(kOldBolt);
  Object* cross = r.scene().find_object("CrossH");
  ASSERT_NE(cross, nullptr);
  auto* receiver = r.gun().object().find_child("Pivot")->find_child("Receiver")->get<engine::MeshRenderer>();
  ASSERT_NE(receiver, nullptr);
  auto* blade = r.gun().object().find_child("Knife")->find_child("Blade")->get<engine::MeshRenderer>();
  EXPECT_TRUE(cross->active_self());
  EXPECT_EQ(receiver->layer, engine::kLayerWeapon);
  EXPECT_FALSE(blade->enabled()) << "the knife is put away";
  gunHandler::zoom = true;
  r.seconds(1.0);
  EXPECT_FALSE(cross->active_self()) << "the reticle is the aim";
  // A layer of 0 matches no camera mask, so the rifle disappears while its renderer stays enabled,
  // and leaving the scope just puts the weapon layer back.
  EXPECT_EQ(receiver->layer, 0u) << "no camera draws the rifle inside the scope";
  gunHandler::zoom = false;
  r.seconds(1.0);
  EXPECT_TRUE(cross->active_self());
  EXPECT_EQ(receiver->layer, engine::kLayerWeapon);
  gunHandler::lftknife = true;
  r.frames(2);
  EXPECT_TRUE(blade->enabled()) << "in the hand as it swings";
  // The swing is over well within a second, and the blade hides again without the test touching
  // the knife control.
  r.seconds(1.0);
  EXPECT_FALSE(blade->enabled());
}

}  // namespace
