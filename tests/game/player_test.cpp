// The player on the real level scene: buttons, zoom, jumping, footsteps, desktop keys.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/DesktopControls.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/weapon_content.hpp"
#include "game/onCollisionScript.hpp"
#include "level_fixture.hpp"
#include "packages/touch_controls.hpp"

namespace {

using test::Level;

TEST(Player, TheOnScreenButtonsRaiseAndClearTheControlFlags) {
  Level l;
  l.frames(2);
  l.hold_weapon();
  l.touch_button("Fire", true, 1);
  l.touch_button("Reload", true, 2);
  l.frames(1);
  EXPECT_TRUE(gunHandler::fire);
  EXPECT_TRUE(gunHandler::reload);
  l.touch_button("Fire", false, 1);
  l.frames(1);
  EXPECT_FALSE(gunHandler::fire);
  EXPECT_TRUE(gunHandler::reload) << "only a weapon clears a request";
  l.touch_button("Grenade", true, 3);
  l.touch_button("Knife", true, 4);
  l.frames(1);
  EXPECT_TRUE(gunHandler::grenade);
  EXPECT_TRUE(gunHandler::lftknife);
}

TEST(Player, ZoomPressesAlternateFromTrueAndCarryAcrossARestart) {
  Level l;
  l.frames(1);
  std::vector<bool> zoom;
  for (int i = 0; i < 3; ++i) {
    l.handlers().zoomIn();
    zoom.push_back(gunHandler::zoom);
  }
  EXPECT_EQ(zoom, (std::vector<bool>{true, false, true}));
  l.flow().Restartonclick();
  l.seconds(3.1);
  l.frames(1);
  EXPECT_TRUE(gunHandler::zoom) << "left true by the last level";
  l.handlers().zoomIn();
  EXPECT_TRUE(gunHandler::zoom) << "zoombtn was set true at the level start";
  l.handlers().zoomIn();
  EXPECT_FALSE(gunHandler::zoom);
}

TEST(Player, TheRunButtonSetsTheForwardSpeedToFiveAndBackToThree) {
  Level l;
  l.frames(2);
  auto* stick = l.scene().find_first<touch::Joystick>();
  ASSERT_NE(stick, nullptr);
  stick->set_axis_speed("Vertical", 1.5f);  // whatever the scene started with
  l.touch_button("Run", true);
  l.frames(1);
  EXPECT_EQ(stick->axis_speed("Vertical"), 5.0f);
  l.touch_button("Run", false);
  l.frames(1);
  EXPECT_EQ(stick->axis_speed("Vertical"), 3.0f);
}

TEST(Player, AJumpWorksFromTheFloorOnlyAndOnce) {
  for (const double frame : test::kFrameLengths) {
    SCOPED_TRACE(std::to_string(frame) + " s frames");
    Level l(0, -1, frame);
    l.seconds(1.0);  // the rig settles on the ground
    jumpScript& body = l.body();
    ASSERT_TRUE(body._isGrounded);
    const float before = body._rigidbody->velocity().y;
    body.Jump();
    EXPECT_NEAR(body._rigidbody->velocity().y - before, 35.0f / body._rigidbody->mass, 1e-4f);
    EXPECT_FALSE(body._isGrounded);
    const float rising = body._rigidbody->velocity().y;
    body.Jump();  // in the air
    EXPECT_EQ(body._rigidbody->velocity().y, rising);
    l.seconds(0.3);
    EXPECT_FALSE(body._isGrounded) << "airborne";
    EXPECT_GT(l.body().object().position().y, 1.2f);
    l.seconds(2.0);
    EXPECT_TRUE(body._isGrounded) << "landed on the floor again";
  }
}

TEST(Player, FootstepsPlayOnlyWhileMovingOnTheFloor) {
  Level l;
  l.t.pump_audio = true;  // voices play out, so a step ends and the next may start
  l.seconds(1.0);
  const int standing = l.plays_of("footstep");
  EXPECT_EQ(standing, 0) << "standing still";
  l.t.input.key_down(engine::Key::W);  // the keyboard drives the joystick on the desktop
  l.seconds(0.3);
  const int started = l.plays_of("footstep");
  ASSERT_GE(started, 1) << "walking";
  l.seconds(2.0);
  // A step that still sounds is not restarted: steps come at the clip's own rate (a frame
  // may pass between the end of one and the next), never one per frame.
  const double clip = engine::synth::footstep()->length_seconds();
  const int steps = l.plays_of("footstep") - started;
  EXPECT_LE(steps, static_cast<int>(2.0 / clip) + 1) << "one step per clip at most";
  EXPECT_GE(steps, static_cast<int>(2.0 / (clip + test::kFrame))) << "the next step follows the last one";
  EXPECT_LT(steps, 20) << "not one per frame";
  while (l.body().Is_AudioSource1->is_playing()) l.frames(1);
  const int walking = l.plays_of("footstep");
  l.body()._isGrounded = false;
  l.frames(1);
  l.body()._isGrounded = false;  // the ground sensor sets it back at the next step
  EXPECT_EQ(l.plays_of("footstep"), walking + 1) << "no footstep from the frame the flag was cleared on";
}

TEST(Player, DesktopKeysRaiseTheSameOperations) {
  Level l;
  l.seconds(1.0);
  l.hold_weapon();
  l.t.input.key_down(engine::Key::R);
  l.t.input.key_down(engine::Key::G);
  l.t.input.key_down(engine::Key::LeftShift);
  l.frames(1);
  EXPECT_TRUE(gunHandler::reload);
  EXPECT_TRUE(gunHandler::grenade);
  EXPECT_EQ(l.scene().find_first<touch::Joystick>()->axis_speed("Vertical"), 5.0f);
  l.t.input.key_up(engine::Key::LeftShift);
  l.t.input.key_down(engine::Key::Space);
  l.frames(1);
  EXPECT_EQ(l.scene().find_first<touch::Joystick>()->axis_speed("Vertical"), 3.0f);
  EXPECT_FALSE(l.body()._isGrounded) << "Space jumped";
  // The mouse buttons fire and zoom only while the mouse is captured for looking.
  l.t.input.pointer_move({640, 360});
  l.t.input.pointer_button(engine::PointerButton::Left, true);
  l.frames(1);
  EXPECT_FALSE(gunHandler::fire);
  for (touch::LookPad* pad : l.scene().find_all<touch::LookPad>()) pad->mouse = true;
  l.t.input.pointer_button(engine::PointerButton::Left, false);
  l.frames(1);
  l.t.input.pointer_button(engine::PointerButton::Left, true);
  l.frames(1);
  EXPECT_TRUE(gunHandler::fire);
}

}  // namespace

namespace {

TEST(Player, LookSettingsComeFromTheStoreAndAimingSlowsTheLook) {
  Level plain;
  plain.frames(2);
  const auto* base = plain.scene().find_first<touch::LookPad>();
  const float normal = base->touch_sensitivity;
  EXPECT_FLOAT_EQ(base->scoped_factor, 0.45f) << "a missing setting has its default";

  Level tuned;
  tuned.t.prefs.write_int("LookSensitivity", 150);
  tuned.t.prefs.write_int("ScopedLookSensitivity", 30);
  tuned.t.prefs.write_int("InvertY", 1);
  tuned.t.engine.load_scene(game::kLevelSceneIndex);  // the level reads them when it starts
  tuned.frames(2);
  auto* pad = tuned.scene().find_first<touch::LookPad>();
  EXPECT_FLOAT_EQ(pad->touch_sensitivity, normal * 1.5f);
  EXPECT_FLOAT_EQ(pad->scoped_factor, 0.3f);
  EXPECT_TRUE(pad->invert_y);
  gunHandler::zoom = true;
  tuned.seconds(0.2);
  EXPECT_TRUE(pad->scoped) << "aiming turns at the scoped sensitivity";
  gunHandler::zoom = false;
  tuned.seconds(0.2);
  EXPECT_FALSE(pad->scoped);
}

}  // namespace

namespace {

// Every surface a level lays on its ground carries the player: he jumps from it and makes
// footsteps on it, while a bullet that strikes it still raises that surface's own impact.
struct Surface {
  int level;
  const char* tag;
  const char* name;    // the object laid with that tag
  const char* impact;  // the effect a bullet raises on it
};

TEST(Player, JumpsAndMakesFootstepsOnEveryWalkableSurfaceWhileBulletsKeepItsImpact) {
  const Surface cases[] = {
      {0, "Metal", "Crate", "MetalSparks"},
      {0, "Dirt", "Dirt", "DirtPuff"},
      {2, "Metal", "Metal", "MetalSparks"},  // level 2 lays metal patches
      {0, "floor", "Ground", "ConcreteDust"},
  };
  for (const Surface& c : cases) {
    SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " " + c.name);
    Level l(c.level);
    l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    l.frames(2);
    engine::Object* surface = nullptr;
    for (engine::Object* o : l.scene().find_all_with_tag(c.tag)) {
      if (o->name() == c.name) surface = o;
    }
    ASSERT_NE(surface, nullptr);
    const glm::vec3 at = surface->position();
    const float top = at.y + surface->local_scale().y * 0.5f;

    engine::Object& bullet = l.scene().instantiate(game::weapon_templates().bullet, {at.x, top + 2.0f, at.z},
                                                   glm::quat(1, 0, 0, 0));
    bullet.get<engine::RigidBody>()->set_velocity({0, -60, 0});
    l.frames(4);
    EXPECT_NE(l.scene().find_object(c.impact), nullptr) << "the bullet's impact";

    engine::Object& player = *l.scene().find_with_tag("Player");
    player.set_position({at.x, top + 1.5f, at.z});
    l.seconds(1.0);
    jumpScript& body = l.body();
    ASSERT_TRUE(body._isGrounded);
    EXPECT_GT(player.position().y, top + 0.5f) << "stands on the surface itself";
    const int before = l.plays_of("footstep");
    l.t.input.key_down(engine::Key::W);
    l.seconds(0.1);
    l.t.input.key_up(engine::Key::W);
    EXPECT_GT(l.plays_of("footstep"), before) << "footsteps";
    l.seconds(0.3);
    ASSERT_TRUE(body._isGrounded);
    const float rising = body._rigidbody->velocity().y;
    body.Jump();
    EXPECT_GT(body._rigidbody->velocity().y, rising + 4.0f) << "a jump";
  }
}

}  // namespace

namespace {

// Counts the contacts the body gets, to be sure the side of the crate was touched.
class ContactCount : public engine::Component, public engine::ContactListener {
 public:
  int touches = 0;
  void on_contact_begin(const engine::Collision&) override { ++touches; }
  void on_contact_stay(const engine::Collision&) override { ++touches; }
};

TEST(Player, TheSideOfACrateIsNoGroundButItsTopIs) {
  test::TestEngine t;
  engine::Object* player = nullptr;
  t.load([&](engine::Scene& s) {
    engine::Object& crate = s.create_object("Crate");
    crate.set_tag("Metal");
    crate.add<engine::Collider>(engine::BoxShape{{2, 2, 2}});
    player = &s.create_object("Player");
    player->set_tag("Player");
    player->set_local_position({-1.39f, 0, 0});  // touching the crate's side, in the air
    player->add<engine::Collider>(engine::CapsuleShape{0.4f, 1.8f});
    player->add<engine::RigidBody>().freeze_rotation = true;
    player->add<jumpScript>();
    player->add<onCollisionScript>();
    player->add<ContactCount>();
  });
  jumpScript& body = *player->get<jumpScript>();
  engine::RigidBody& rigid = *player->get<engine::RigidBody>();
  for (int i = 0; i < 10; ++i) {
    rigid.set_velocity({1, 0, 0});  // pressed against the side, held up against gravity
    t.frame(0.02);
  }
  ASSERT_GT(player->get<ContactCount>()->touches, 0);
  EXPECT_FALSE(body._isGrounded) << "against the side";

  player->set_position({0, 1.0f + 0.9f + 0.05f, 0});
  rigid.set_velocity({0, 0, 0});
  t.frames(30, 0.02);
  EXPECT_TRUE(body._isGrounded) << "on the top";
}

}  // namespace
