// The sniper controller and the bullet on the real level scene.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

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
#include "game/RocketLauncherScriptKTSR.hpp"
#include "game/ViewModelFraming.hpp"
#include "game/EnemyPower.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/content/weapon_content.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "level_fixture.hpp"
#include "packages/props.hpp"
#include "packages/touch_controls.hpp"

namespace {

using engine::Object;
using test::Level;

// A level with weapon 0 (10 cartridges, 3 shots a second) and no waves of its own.
struct Range : Level {
  explicit Range(int weapon = 0) : Level(0, weapon) {
    // The count down is pushed far beyond any test's length, so creatures appear only where a test
    // puts them. The 0.6 s that follow let the level settle before the first press.
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    seconds(0.6);
  }
  int bullets() { return static_cast<int>(scene().find_all<BulletScript>().size()); }
  // Presses fire for one frame and lets go.
  void tap_fire() {
    gunHandler::fire = true;
    frames(1);
  }
  // A bullet held still high above the level, where nothing touches it, and after its first
  // frame. Read it through the handle: the end-of-frame removal frees it after a hit.
  engine::Handle<BulletScript> bullet() {
    Object& b = scene().instantiate(game::weapon_templates().bullet, {0, 40, -10}, glm::quat(1, 0, 0, 0));
    // The handle is taken before the frame runs. If something did hit the bullet, the handle turns
    // empty and the expectation reports it, where a plain pointer would dangle.
    const engine::Handle<BulletScript> script(*b.get<BulletScript>());
    frames(1);
    EXPECT_TRUE(script) << "nothing touched the bullet in its first frame";
    return script;
  }
  // Puts a walker at a place and stops it there: after its first frame the parts that move it and
  // make it attack are disabled. Its controller and power bar stay on, so hits, health and dying
  // still work.
  Object& creature(glm::vec3 at) {
    Object& c = scene().instantiate(game::creature_templates().walker, at, glm::quat(1, 0, 0, 0));
    frames(1);
    c.get<engine::NavAgent>()->set_enabled(false);
    c.get<BL_RandomBot>()->set_enabled(false);
    c.get<enemyAttack>()->set_enabled(false);
    return c;
  }
};

TEST(Sniper, TheMagazineEmptiesAndRefillsInTheNextFrameWithoutAnOutOfAmmoFlash) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  ASSERT_EQ(w.current_ammo(), w.ammo);
  // Leaves one cartridge. The pause of 0.36 s is just longer than the 1/3 s between shots; with a
  // shorter one some presses would be spent without a shot and the count below would be wrong.
  for (int shot = 0; shot < w.ammo - 1; ++shot) {
    r.tap_fire();
    r.seconds(0.36);
  }
  EXPECT_EQ(w.current_ammo(), 1);
  r.tap_fire();  // frame N: the last cartridge
  EXPECT_EQ(w.current_ammo(), 0);
  EXPECT_EQ(r.flow().powerbar->fill_amount(), 1.0f);
  auto text = [&] { return w.currentWeaponText->text; };
  EXPECT_EQ(text(), "RANGER");
  r.frames(1);  // N+1
  EXPECT_EQ(text(), "RANGER") << "the reload of this frame refills: no OUT OF AMMO";
  EXPECT_EQ(w.current_ammo(), w.ammo) << "the empty reload refills at once";
  r.frames(1);  // N+2
  EXPECT_EQ(text(), "RANGER");
  EXPECT_TRUE(w.reloading());
}

TEST(Sniper, APressInsideTheFireIntervalIsSpent) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  r.tap_fire();
  EXPECT_EQ(w.current_ammo(), w.ammo - 1);
  r.seconds(0.2);  // the interval is 1/3 s
  r.tap_fire();
  EXPECT_FALSE(gunHandler::fire) << "spent";
  EXPECT_EQ(w.current_ammo(), w.ammo - 1) << "no shot";
  // By now 0.5 s have passed since the first shot, longer than the interval of 1/3 s. A press that
  // had been kept waiting would have fired by this time.
  r.seconds(0.3);
  EXPECT_EQ(w.current_ammo(), w.ammo - 1) << "and it does not come back";
}

TEST(Sniper, FireDuringAReloadWaitsAndFiresWhenTheReloadEnds) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  gunHandler::reload = true;
  r.frames(2);
  ASSERT_TRUE(w.reloading());
  // Unlike a press inside the fire interval, one made during a reload is kept. The flag stays set
  // until the rifle can shoot, and it is the shot that clears it.
  gunHandler::fire = true;  // held
  r.frames(5);
  EXPECT_TRUE(gunHandler::fire) << "pending while the reload plays";
  EXPECT_EQ(w.current_ammo(), w.ammo);
  r.seconds(1.3);  // the reload with cartridges left lasts 1.2 s
  EXPECT_FALSE(gunHandler::fire);
  EXPECT_EQ(w.current_ammo(), w.ammo - 1) << "the held press fired";
}

TEST(Sniper, AReloadDuringAReloadRestartsIt) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  r.tap_fire();
  gunHandler::reload = true;
  r.frames(2);
  r.seconds(0.6);
  auto* anim = w.object().get<engine::Animator>();
  // About 0.6 s into a reload of 1.2 s, so near the middle. The comparison further down needs only
  // a smaller value, not an exact one.
  const float halfway = anim->normalized_time();
  // The press comes during the reload and stays pending, so it takes no cartridge. The magazine is
  // therefore still expected to be full after the restart.
  r.tap_fire();
  gunHandler::reload = true;
  r.frames(2);
  EXPECT_LT(anim->normalized_time(), halfway) << "from its beginning again";
  EXPECT_EQ(w.current_ammo(), w.ammo);
}

TEST(Sniper, TimeScaleKeysAndAFrozenClock) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  // Both keys are held in the same frame. The result of 0.0 belongs to key 5, which shows that the
  // order of the tests on the keys matters.
  r.t.input.key_down(engine::Key::Num1);
  r.t.input.key_down(engine::Key::Num5);
  r.frames(1);
  EXPECT_EQ(r.t.engine.clock().time_scale(), 0.0) << "of several keys the highest wins";
  EXPECT_EQ(w.timescaleText->text, "0.0");
  r.t.input.key_up(engine::Key::Num1);
  r.t.input.key_up(engine::Key::Num5);
  r.tap_fire();  // the clock stands still: the interval can never pass again
  // The count is taken after one press because that press may still fire. With the clock stopped
  // no time passes after it, so the twenty further presses must leave the count alone.
  const int after_first = w.current_ammo();
  for (int i = 0; i < 20; ++i) r.tap_fire();
  EXPECT_EQ(w.current_ammo(), after_first);
  r.t.input.key_down(engine::Key::Num3);
  r.frames(1);
  EXPECT_EQ(r.t.engine.clock().time_scale(), 0.25);
  EXPECT_EQ(w.timescaleText->text, "0.25");
  r.t.engine.clock().set_time_scale(1.0);
}

TEST(Sniper, WalkingSchedulesAnInspectForEveryWalkingFrame) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  auto* anim = w.object().get<engine::Animator>();
  // Other delayed calls may already be waiting, so the test compares with this number. Ten walking
  // frames add ten calls, and none of them falls due before the count is read again.
  const auto calls = r.t.engine.calls().pending_count();
  r.t.input.key_down(engine::Key::W);
  r.frames(10);
  EXPECT_EQ(r.t.engine.calls().pending_count(), calls + 10);
  EXPECT_TRUE(anim->get_bool("Walk"));
  r.t.input.key_up(engine::Key::W);
  r.seconds(2.1);
  // The request may already have become the playing state, or the trigger may still be waiting for
  // a transition. Either one shows that the delayed call arrived.
  EXPECT_TRUE(anim->is_state("Inspect") || anim->trigger_set("Inspect")) << "two seconds after walking";
}

TEST(Sniper, KnifeAndGrenadeWaitForTheInspectToEnd) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  auto* anim = w.object().get<engine::Animator>();
  w.Inspected();
  r.seconds(0.2);  // the trigger fires, the blend into the inspect ends
  ASSERT_TRUE(w.inspecting());
  // Both requests are made while the inspect plays. They must survive it as set flags and be used
  // up once it ends, not be dropped as a press inside the fire interval is.
  gunHandler::lftknife = true;
  gunHandler::grenade = true;
  r.frames(5);
  EXPECT_TRUE(gunHandler::lftknife);
  EXPECT_TRUE(gunHandler::grenade);
  r.seconds(2.1);
  EXPECT_FALSE(gunHandler::lftknife);
  EXPECT_FALSE(gunHandler::grenade);
  r.seconds(0.5);
  EXPECT_NE(r.scene().find_object("Grenade"), nullptr) << "thrown after its delay";
  (void)anim;
}

TEST(Sniper, AimingZoomsAndStopsWhileReloading) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  gunHandler::zoom = true;
  r.seconds(1.0);
  EXPECT_TRUE(w.aiming());
  EXPECT_NEAR(w.gunCamera->field_of_view, w.aimFOV, 0.1f);
  EXPECT_EQ(w.scopeRenderMaterial->color, w.defaultColor);
  const int aim_sounds = r.plays_of("click");
  gunHandler::reload = true;
  r.seconds(0.5);
  EXPECT_FALSE(w.aiming()) << "no aim while reloading";
  // The zoom is still requested here, but the reload takes priority: the view has to widen by more
  // than 5 degrees from the aiming value.
  EXPECT_GT(w.gunCamera->field_of_view, w.aimFOV + 5.0f);
  // Now 1.5 s have passed since the reload was asked for, and it lasts 1.2 s. The zoom flag was
  // held throughout, so the rifle aims again without a new press and the sound count rises.
  r.seconds(1.0);
  EXPECT_TRUE(w.aiming());
  EXPECT_GT(r.plays_of("click"), aim_sounds) << "the aim sound again when aiming resumes";
  // The flags are static and outlive this level, so the held zoom is let go by hand.
  gunHandler::zoom = false;
}

TEST(Sniper, MuzzleEffectsFollowTheSilencerFlagNotItsRenderer) {
  struct Case {
    bool silencer;
    bool renderer;
    bool aiming;
    int flash_particles;
    bool light;
    const char* sound;
  };
  const Case cases[] = {
      {false, true, false, 1, true, "shot"},
      {false, true, true, 1, false, "shot"},  // aiming: a particle, no light
      {true, true, false, 0, false, "silenced_shot"},
      {true, false, false, 0, false, "shot"},  // no silencer part: the normal sound, still no flash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.silencer) + std::to_string(c.renderer) + std::to_string(c.aiming));
    Range r;
    SniperScriptKTSR& w = r.weapon();
    w.silencer = c.silencer;
    if (!c.renderer) w.WeaponAttachmentRenderers.silencerRenderer.reset();
    w.randomMuzzleflash = false;
    gunHandler::zoom = c.aiming;
    r.seconds(0.5);
    r.t.mixer.clear_plays();
    r.tap_fire();
    EXPECT_EQ(static_cast<int>(w.muzzleParticles->particles().size()), c.flash_particles);
    EXPECT_EQ(w.muzzleFlashLight->enabled(), c.light);
    EXPECT_EQ(r.plays_of(c.sound), 1);
    gunHandler::zoom = false;
  }
}

// A contact of the bullet with a collider, as the physics step reports it.
engine::Collision contact_with(Object& o) {
  engine::Collision c;
  c.collider = o.get<engine::Collider>();
  c.body = c.collider->attached_body();
  c.contacts.push_back({o.position(), {0, 0, -1}, -0.01f});
  return c;
}

TEST(Bullet, HeadAndBodyHitsTakeTheSameShareAndStartTheHunt) {
  Range r;
  Object& a = r.creature({5, 0, 0});
  Object& b = r.creature({-5, 0, 0});
  const engine::Handle<BulletScript> script = r.bullet();
  ASSERT_TRUE(script);
  // Both contacts are delivered in one frame. A hit takes the bullet out of the scene's look-ups
  // at once but frees it at the end of the frame, so the second call still reaches a living
  // object. A frame run between them would leave the handle empty.
  script->on_contact_begin(contact_with(*a.find_child("Head")));
  script->on_contact_begin(contact_with(*b.find_child("Body")));  // the same frame: it is still there
  const float fa = a.get<EnemyPower>()->powerBar->fill_amount();
  const float fb = b.get<EnemyPower>()->powerBar->fill_amount();
  EXPECT_FLOAT_EQ(fa, fb);
  EXPECT_LT(fa, 1.0f);
  EXPECT_TRUE(GamEPlaY::headshot);
  EXPECT_TRUE(a.get<enemycontroller>()->hitFace);
  EXPECT_TRUE(b.get<enemycontroller>()->HitBody);
  EXPECT_TRUE(a.get<enemyAttack>()->bullet && b.get<enemyAttack>()->bullet) << "both hunt for good now";
  EXPECT_TRUE(r.scene().find_all<BulletScript>().empty()) << "out of the look-ups at once";
  EXPECT_TRUE(script) << "until the end of the frame";
  r.frames(1);
  EXPECT_FALSE(script) << "removed after the hit";
  EXPECT_EQ(r.scene().find_object("Blood") != nullptr, true);
}

TEST(Bullet, AHitOnADyingCreatureSignalsAndBleedsButCountsNoSecondKill) {
  Range r;
  Object& c = r.creature({5, 0, 0});
  c.get<enemycontroller>()->die = true;
  c.get<EnemyPower>()->powerBar->set_fill_amount(0.0f);
  r.frames(1);
  // The frame after the power bar reached zero has counted the kill once. The later hit is
  // compared with this count.
  ASSERT_EQ(r.counter().count, 1);
  // Cleared by hand so that the flag can only be true below because the new hit set it.
  GamEPlaY::headshot = false;
  const engine::Handle<BulletScript> script = r.bullet();
  ASSERT_TRUE(script);
  script->on_contact_begin(contact_with(*c.find_child("Head")));
  EXPECT_TRUE(GamEPlaY::headshot);
  r.frames(1);
  EXPECT_EQ(r.counter().count, 1);
  EXPECT_NE(r.scene().find_object("Blood"), nullptr);
}

TEST(Bullet, WithoutRemovalOnImpactAnUnlistedContactLeavesItUntilItsEarliestTimer) {
  Range r;
  const engine::Handle<BulletScript> script = r.bullet();
  ASSERT_TRUE(script);
  script->destroyOnImpact = false;
  // Equal limits take the chance out of the delay: the timer is exactly 0.5 s.
  script->minDestroyTime = script->maxDestroyTime = 0.5f;
  Object& player = *r.scene().find_with_tag("Player");
  const engine::Handle<Object> alive(script->object());
  script->on_contact_begin(contact_with(player));
  r.seconds(0.3);
  ASSERT_TRUE(script);
  // The second contact comes at 0.3 s and would end at 0.8 s. The bullet is checked at 0.48 s,
  // still there, and at 0.54 s, gone, so the first timer counts and a later contact neither
  // extends nor replaces it.
  script->on_contact_begin(contact_with(player));  // a second timer, later
  r.seconds(0.18);
  EXPECT_TRUE(alive);
  r.seconds(0.06);
  EXPECT_FALSE(alive) << "gone at the first timer's end";
}

TEST(Bullet, ARealShotFromTheRigHitsACreatureNineUnitsAway) {
  Range r;
  const glm::vec3 eye = engine::Camera::main_of(r.scene())->object().position();
  // The creature shares the eye's x and stands on the ground 9 units further along z, in line with
  // the rifle's view at the start. Here the bullet flies and hits through the physics step, with
  // no contact made by hand.
  Object& c = r.creature({eye.x, 0, eye.z + 9});  // under the crosshair
  r.tap_fire();
  r.frames(3);
  EXPECT_LT(c.get<EnemyPower>()->powerBar->fill_amount(), 1.0f) << "the bullet found a hit zone";
  EXPECT_TRUE(c.get<enemyAttack>()->bullet);
}

TEST(Props, BulletsSetThePropFlagsAndThePropsReact) {
  Range r;
  auto* target = r.scene().find_first<props::ShootingTarget>();
  auto* barrel = r.scene().find_first<props::ExplosiveBarrel>();
  ASSERT_NE(target, nullptr);
  ASSERT_NE(barrel, nullptr);
  const engine::Handle<BulletScript> script = r.bullet();
  ASSERT_TRUE(script);
  script->on_contact_begin(contact_with(target->object()));
  script->on_contact_begin(contact_with(barrel->object()));  // the same frame: it is still there
  // The barrel is destroyed during the wait below, which leaves the plain pointer invalid. Its
  // handle is taken first so the test can still ask whether the object exists.
  const engine::Handle<Object> barrel_object(barrel->object());
  r.seconds(0.5);
  EXPECT_TRUE(target->down()) << "the target fell over";
  EXPECT_FALSE(barrel_object) << "the barrel burst";
  EXPECT_GE(r.plays_of("explosion"), 1);
}

// Counts the bullets that strike a plate.
class Strikes : public engine::Component, public engine::ContactListener {
 public:
  int count = 0;
  // Adds 1 when the other object carries a BulletScript and 0 for anything else, so a body that
  // merely touches the plate does not count as a strike.
  void on_contact_begin(const engine::Collision& c) override { count += c.object().get<BulletScript>() != nullptr; }
};

// A plate across the view at `range`, and what strikes it.
Strikes& plate_across(Range& r, const Object& eye, float range, glm::vec3 size) {
  Object& plate = r.scene().create_object("Plate");
  plate.set_position(eye.position() + eye.forward() * range);
  plate.set_rotation(engine::look_rotation(eye.forward()));
  plate.add<engine::Collider>(engine::BoxShape{size});
  return plate.add<Strikes>();
}

// How far from the eye's line of sight the bullet just fired meets the plane across the view
// at `range`. Bullets fly straight, so their landing follows from where and how they leave.
float miss_at(Range& r, glm::vec3 eye, glm::vec3 view, float range) {
  const auto bullets = r.scene().find_all<BulletScript>();
  EXPECT_EQ(bullets.size(), 1u);
  // An impossible distance makes the caller's comparison fail as well, and returning early avoids
  // reading an element that is not there.
  if (bullets.size() != 1) return 1.0e9f;
  const glm::vec3 at = bullets[0]->object().position();
  const glm::vec3 v = bullets[0]->object().get<engine::RigidBody>()->velocity();
  // Time to the plane is the remaining distance along the view divided by the speed along it. With
  // the eye at the origin, view +z, range 10, the bullet at (0.1, -0.2, 1) and velocity (-1, 2,
  // 90), it is 9 / 90 = 0.1 s and the landing is (0, 0, 10): a miss of 0. The view must have
  // length one, and the bullet must move along it.
  const glm::vec3 land = at + v * (glm::dot(eye + view * range - at, view) / glm::dot(v, view));
  const glm::vec3 off = land - eye;
  // Removing the part along the view leaves the sideways distance alone, so a landing at (0.03,
  // 0.04, 10) in the same setting is a miss of 0.05.
  return glm::length(off - view * glm::dot(off, view));
}

TEST(Crosshair, AShotLandsOnThePointAimedAtFromTheHipAndThroughTheScopeAtEveryRange) {
  struct Case {
    bool scoped;
    float range;  // [Units: wu]
  };
  const Case cases[] = {{false, 2.0f}, {false, 5.0f}, {false, 10.0f}, {false, 20.0f}, {false, 40.0f},
                        {true, 2.0f},  {true, 5.0f},  {true, 10.0f},  {true, 20.0f},  {true, 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scoped ? "scoped at " : "from the hip at ") + std::to_string(c.range));
    Range r;
    gunHandler::zoom = c.scoped;
    r.seconds(1.0);  // the rifle is up and the zoom is in
    ASSERT_EQ(r.weapon().aiming(), c.scoped);
    const Object& eye = engine::Camera::main_of(r.scene())->object();
    const glm::vec3 from = eye.position();
    const glm::vec3 view = eye.forward();
    // A small plate under the crosshair, nothing else in the way.
    Strikes& strikes = plate_across(r, eye, c.range, {0.4f, 0.4f, 0.05f});
    r.frames(1);
    // Proves that the plate is what the crosshair covers before a shot is judged. The ray's
    // distance is used for the miss below because it ends on the plate's face, not at its centre.
    const auto seen = engine::PhysicsWorld::in(r.scene()).ray_cast(from, view, 100.0f);
    ASSERT_TRUE(seen && seen->object().get<Strikes>() == &strikes) << "the crosshair is on the plate";
    r.tap_fire();
    // Measured in the frame of the shot, while the bullet is still in the scene. The strike count
    // afterwards confirms by real physics what the calculation predicts.
    EXPECT_LT(miss_at(r, from, view, seen->distance), 0.02f);
    r.seconds(0.3);
    EXPECT_EQ(strikes.count, 1) << "and the bullet gets there";
    gunHandler::zoom = false;
  }
}

TEST(Crosshair, AShotLandsOnTheAimedPointWhileThePlayerStrafes) {
  Range r;
  const Object& eye = engine::Camera::main_of(r.scene())->object();
  r.t.input.key_down(engine::Key::D);
  r.seconds(0.6);
  // Wide enough that the sideways walk does not carry the crosshair off it before the shot.
  Strikes& strikes = plate_across(r, eye, 15.0f, {20.0f, 6.0f, 0.1f});
  r.frames(1);
  const glm::vec3 before = eye.position();
  gunHandler::fire = true;
  r.frames(1);  // the shot leaves in this frame, from where the eye is after its physics step
  ASSERT_GT(glm::distance(eye.position(), before), 0.03f) << "the player strafes";
  // The eye is read after the frame here, because the player moves in that frame before the shot
  // leaves. Measuring from the earlier position would count the step itself, more than 0.03, as a
  // miss.
  EXPECT_LT(miss_at(r, eye.position(), eye.forward(), 15.0f), 0.02f);
  r.seconds(0.2);
  r.t.input.key_up(engine::Key::D);
  EXPECT_EQ(strikes.count, 1);
}

TEST(Crosshair, AShotFiredAsTheViewSweepsOffANearPlateLandsOnTheFarWallBehindIt) {
  // The aim must be taken with the view the weapon fires along: a stale one still sees the
  // near plate, and a shot converging on it lands far off on the wall.
  Range r;
  const Object& eye = engine::Camera::main_of(r.scene())->object();
  Strikes& near = plate_across(r, eye, 5.0f, {0.4f, 0.4f, 0.05f});
  plate_across(r, eye, 30.0f, {40.0f, 10.0f, 0.1f});
  touch::LookPad* pad = r.scene().find_first<touch::LookPad>();
  pad->mouse = true;
  // The inverse of how far one pixel turns the view. If the axis factor times the sensitivity came
  // to 0.1 degrees per pixel, this would be 10, and the 1.5 degrees used below would need a
  // movement of 15 pixels.
  const float pixels_per_degree = 1.0f / (engine::Input::kPointerAxisPerPixel * pad->mouse_sensitivity);
  r.frames(1);
  const auto& physics = engine::PhysicsWorld::in(r.scene());
  bool was_on_plate = true;
  // Thirty turns of 1.5 degrees make 45 degrees, far more than it takes to leave a plate this
  // small at 5 units. Reaching the end means that the view did not turn.
  for (int frame = 0; frame < 30; ++frame) {
    const auto seen = physics.ray_cast(eye.position(), eye.forward(), 100.0f);
    ASSERT_TRUE(seen);
    const bool on_plate = seen->object().get<Strikes>() == &near;
    // Waits for the change from plate to wall, since that is the one frame in which an aim taken
    // too early would still find the near plate.
    if (was_on_plate && !on_plate) {
      // The first frame the crosshair is off the plate: fire, still turning.
      const glm::vec3 from = eye.position();
      // Eye and view are stored before the frame that fires, and the miss is measured against
      // them. The turn fed into that same frame must not shift the shot.
      const glm::vec3 view = eye.forward();
      gunHandler::fire = true;
      r.t.input.pointer_delta({1.5f * pixels_per_degree, 0.0f});
      r.frames(1);
      EXPECT_LT(miss_at(r, from, view, seen->distance), 0.02f);
      return;
    }
    was_on_plate = on_plate;
    r.t.input.pointer_delta({1.5f * pixels_per_degree, 0.0f});  // turning right
    r.frames(1);
  }
  FAIL() << "the view never left the plate";
}

// W held for seconds: the requests to inspect keep coming, yet the rifle never locks.
TEST(Sniper, AWalkingPlayerCanAlwaysAimAndFire) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  const glm::vec3 start = r.body().object().position();
  int inspecting_frames = 0;
  // Steps one frame at a time so no inspecting frame goes unseen, adding 1 for each to the shared
  // count. Half a frame is added before the cut to a whole number, so that rounding does not lose
  // the last frame.
  auto walk_for = [&](double s) {
    for (int i = 0; i < static_cast<int>(s / test::kFrame + 0.5); ++i) {
      r.frames(1);
      inspecting_frames += w.inspecting();
    }
  };
  // True only if exactly one cartridge went. The test calls it eight times, fewer than the ten in
  // the magazine, so no automatic reload gets in the way.
  auto shoots = [&] {
    const int before = w.current_ammo();
    r.tap_fire();
    return w.current_ammo() == before - 1;
  };
  r.t.input.key_down(engine::Key::W);
  walk_for(2.5);  // the first inspect requests have come in
  for (int shot = 0; shot < 4; ++shot) {
    EXPECT_TRUE(shoots()) << "shot " << shot << " while walking";
    walk_for(0.6);
  }
  gunHandler::zoom = true;
  walk_for(0.5);
  EXPECT_TRUE(w.aiming());
  EXPECT_LT(w.gunCamera->field_of_view, w.aimFOV + 1.0f);
  gunHandler::zoom = false;
  walk_for(0.5);
  r.t.input.key_up(engine::Key::W);
  EXPECT_GT(glm::distance(r.body().object().position(), start), 3.0f) << "W walked the player";
  // Nor in the seconds after stopping, while the last requests come in.
  for (int shot = 0; shot < 4; ++shot) {
    // Four waits of 0.8 s cover 3.2 s after stopping. The last inspect request comes two seconds
    // after the last walking frame, so shots are tried both while requests still arrive and after
    // them.
    walk_for(0.8);
    EXPECT_TRUE(shoots()) << "shot " << shot << " after stopping";
  }
  walk_for(2.0);
  EXPECT_EQ(inspecting_frames, 0);
}

TEST(Sniper, AnInspectPlaysWhenAskedForAtRestAndWalkingBreaksItOff) {
  Range r;
  SniperScriptKTSR& w = r.weapon();
  // Called directly while the player stands still, because walking is what must end it. The shot
  // after the walk starts shows that the rifle is free again.
  w.Inspected();
  r.seconds(0.2);
  ASSERT_TRUE(w.inspecting());
  r.t.input.key_down(engine::Key::W);
  r.seconds(0.3);
  EXPECT_FALSE(w.inspecting());
  const int before = w.current_ammo();
  r.tap_fire();
  EXPECT_EQ(w.current_ammo(), before - 1);
  r.t.input.key_up(engine::Key::W);
}

TEST(Weapons, EveryRigIsBuiltFromItsRowOfTheTable) {
  // Builds a fresh level for each weapon number and compares the rig with its table row. The
  // shared fields come first; the class in the row then decides which controller type is expected
  // and which fields and animation lengths belong to it.
  for (int weapon = 0; weapon < game::keys::kWeaponCount; ++weapon) {
    const game::WeaponSpec& entry = game::weapon_spec(weapon);
    SCOPED_TRACE(entry.name);
    Range r(weapon);
    WeaponCommon& w = r.gun();
    EXPECT_EQ(w.weaponName, entry.name);
    EXPECT_EQ(w.currentWeaponText->text, entry.name);
    EXPECT_EQ(w.ammo, entry.magazine);
    EXPECT_EQ(w.current_ammo(), entry.magazine);
    EXPECT_EQ(w.randomMuzzleflash, entry.random_muzzle_flash);
    const auto& controller = *w.object().get<engine::Animator>()->controller;
    EXPECT_TRUE(controller.problems().empty());
    switch (entry.weapon_class) {
      case game::WeaponClass::sniper: {
        // The cast gives null if the rig carries another controller type, so a row with the wrong
        // class stops here before its fields are read.
        auto* sniper = dynamic_cast<SniperScriptKTSR*>(&w);
        ASSERT_NE(sniper, nullptr);
        EXPECT_EQ(sniper->fireRate, entry.fire_rate);
        EXPECT_EQ(sniper->bulletForce, entry.bullet_force);
        EXPECT_EQ(sniper->aimFOV, entry.aim_fov);
        EXPECT_EQ(sniper->silencer, entry.silencer);
        EXPECT_EQ(controller.find_state("Reload Ammo Left")->length_seconds, entry.reload_seconds);
        EXPECT_EQ(controller.find_state("Reload Out Of Ammo")->length_seconds, entry.empty_reload_seconds);
        break;
      }
      case game::WeaponClass::bolt_action: {
        auto* bolt = dynamic_cast<BoltActionSniperScriptKTSR*>(&w);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->fireRate, entry.fire_rate);
        EXPECT_EQ(bolt->bulletForce, entry.bullet_force);
        EXPECT_EQ(bolt->aimFOV, entry.aim_fov);
        EXPECT_EQ(bolt->silencer, entry.silencer);
        // A bolt-action reload is split into three states, and the table gives their total. The
        // sum is compared with a float tolerance because adding the parts may round differently.
        // The single reload state of the sniper must not exist here.
        float reload = 0.0f;
        for (const char* state : {"Reload Open", "Inser Shell", "Reload Close"}) {
          ASSERT_NE(controller.find_state(state), nullptr) << state;
          reload += controller.find_state(state)->length_seconds;
        }
        EXPECT_FLOAT_EQ(reload, entry.reload_seconds);
        EXPECT_EQ(controller.find_state("Reload Ammo Left"), nullptr);
        break;
      }
      case game::WeaponClass::rocket_launcher: {
        auto* launcher = dynamic_cast<RocketLauncherScriptKTSR*>(&w);
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(launcher->aimFov, entry.aim_fov);
        EXPECT_GT(entry.blast_radius, 0.0f);
        EXPECT_EQ(controller.find_state("Reload")->length_seconds, entry.reload_seconds);
        break;
      }
    }
  }
  // Compares addresses, not contents: a number beyond the table must give the very row at its end,
  // so 99 gives the last and -3 the first.
  EXPECT_EQ(&game::weapon_spec(99), &game::weapon_spec(game::keys::kWeaponCount - 1)) << "out of range: the nearest";
  EXPECT_EQ(&game::weapon_spec(-3), &game::weapon_spec(0));
}

}  // namespace

namespace {

// Where a point of the rig lands on the screen (x, y in -1..1) and how much of the screen's
// width a unit of the rig takes there, seen by a gun camera at `camera` with a 40-degree view.
struct Seen {
  glm::vec2 at;
  float width_share;
};
Seen seen_from(glm::vec3 camera, glm::vec3 point, float aspect) {
  const float t = std::tan(glm::radians(20.0f));
  const float depth = point.z - camera.z;
  return {{(point.x - camera.x) / (depth * t * aspect), (point.y - camera.y) / (depth * t)}, 1.0f / (depth * t * aspect)};
}

}  // namespace

// A screen narrower than the rig's 16:9 sees the weapon from further back: in the same corner,
// with the same share of the width; while aiming the camera only steps back, so that a sight on
// the eye's axis stays on the crosshair. The weapon itself never moves.
TEST(ViewModel, ANarrowScreenFramesTheWeaponFromFurtherBackInTheSameCorner) {
  const glm::vec3 rig{0.16f, -0.15f, 0.42f};
  constexpr float kPosed = 16.0f / 9.0f;
  const Seen posed = seen_from(glm::vec3(0.0f), rig, kPosed);
  for (float wide : {kPosed, 2400.0f / 1080.0f, 3.0f}) {
    EXPECT_EQ(game::ViewModelFraming::camera_offset(rig, wide, kPosed, 1.0f), glm::vec3(0.0f)) << wide;
  }
  for (float aspect : {4.0f / 3.0f, 1.0f, 1080.0f / 1920.0f, 1080.0f / 2400.0f}) {
    const glm::vec3 camera = game::ViewModelFraming::camera_offset(rig, aspect, kPosed, 1.0f);
    EXPECT_LT(camera.z, 0.0f) << aspect;
    const Seen narrow = seen_from(camera, rig, aspect);
    EXPECT_NEAR(narrow.at.x, posed.at.x, 1e-5f) << aspect;
    EXPECT_NEAR(narrow.at.y, posed.at.y, 1e-5f) << aspect;
    EXPECT_NEAR(narrow.width_share, posed.width_share, 1e-4f) << aspect;
    const glm::vec3 aiming = game::ViewModelFraming::camera_offset(rig, aspect, kPosed, 0.0f);
    EXPECT_EQ(aiming.x, 0.0f);
    EXPECT_EQ(aiming.y, 0.0f);
    EXPECT_FLOAT_EQ(aiming.z, camera.z);
  }
  EXPECT_EQ(game::ViewModelFraming::camera_offset(rig, 0.0f, kPosed, 1.0f), glm::vec3(0.0f)) << "no screen yet";

  // In a level: the gun camera steps back on a phone held upright, the weapon stays.
  test::Level l(0);
  l.frames(3);
  engine::Object& gun_eye = l.gun().gunCamera.get()->object();
  const glm::vec3 holder_wide = l.gun().object().local_position();
  EXPECT_EQ(gun_eye.local_position(), glm::vec3(0.0f));
  l.t.engine.set_screen_size(1080, 2400);
  l.frames(1);
  EXPECT_LT(gun_eye.local_position().z, -0.5f);
  EXPECT_GT(gun_eye.local_position().y, 0.1f);
  EXPECT_EQ(l.gun().object().local_position(), holder_wide);
}
