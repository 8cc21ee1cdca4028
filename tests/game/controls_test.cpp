// The desktop's keys and mouse and the touch controls act only where they are shown: once
// the player is down and a result screen shows, nothing reaches the player or the weapon.

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "game/BulletScript.hpp"
#include "game/jumpScript.hpp"
#include "level_fixture.hpp"
#include "packages/touch_controls.hpp"

namespace {

using engine::Key;
using engine::PointerButton;
using test::Level;

// Looks under the body's MainRemote and dereferences the result unchecked, so the level must have
// a joystick there. The tests also call it while the controls are hidden.
touch::Joystick& stick(Level& l) { return *l.body().MainRemote->get_in_children<touch::Joystick>(); }
touch::LookPad& look_pad(Level& l) { return *l.body().MainRemote->get_in_children<touch::LookPad>(); }

// Gives the press and the release a frame each, so that an update sees both. The level is two
// frames older afterwards.
void tap(Level& l, Key key) {
  l.t.input.key_down(key);
  l.frames(1);
  l.t.input.key_up(key);
  l.frames(1);
}

// Settles the player, turns mouse look on with Tab, then lets the player die and waits for
// the failed screen.
void die_and_fail(Level& l) {
  l.seconds(1.0);
  tap(l, Key::Tab);
  // A failed ASSERT returns from this helper alone and the calling test carries on, so later
  // failures in that test may only be echoes of this one.
  ASSERT_TRUE(l.t.input.pointer_locked());
  // An empty bar loses the level. The interlude screen comes first, and 4.2 s is enough to get
  // past it to the failed screen.
  l.power().set_fill_amount(0.0f);
  l.seconds(4.2);
  ASSERT_EQ(l.shown_screen(), GamEPlaY::kFailedScreen);
}

// The fire flag is one for the whole program, so two levels alive at once read the same value; the
// other fields come from the level passed to snapshot().
struct Snapshot {
  glm::vec3 player;
  int ammo;
  std::size_t bullets;
  bool fire;
};

Snapshot snapshot(Level& l) {
  return {l.body().object().position(), l.weapon().current_ammo(), l.scene().find_all<BulletScript>().size(),
          gunHandler::fire};
}

TEST(Controls, OnTheFailedScreenHeldKeysAndTheMouseDoNothingToThePlayerOrTheWeapon) {
  // The same seeded level twice: once left alone, once with W, Space and the left button held.
  Level alone;
  die_and_fail(alone);
  Level pressed;
  die_and_fail(pressed);
  // The input goes down only now, with the failed screen already up, and both levels then run the
  // same one second. The held input is thus the only difference between them, which is what lets
  // the positions be compared for exact equality.
  pressed.t.input.key_down(Key::W);
  pressed.t.input.key_down(Key::Space);
  pressed.t.input.pointer_button(PointerButton::Left, true);
  alone.seconds(1.0);
  pressed.seconds(1.0);

  const Snapshot a = snapshot(alone);
  const Snapshot p = snapshot(pressed);
  EXPECT_EQ(p.player, a.player) << "the player neither walks nor jumps";
  EXPECT_EQ(p.ammo, a.ammo) << "the weapon does not fire";
  EXPECT_EQ(p.bullets, a.bullets);
  EXPECT_FALSE(p.fire);
  EXPECT_EQ(stick(pressed).deflection(), glm::vec2(0.0f)) << "the hidden joystick is at rest with W held";
}

TEST(Controls, AClickOnRestartDoesNotFire) {
  Level l;
  die_and_fail(l);
  const int ammo = l.weapon().current_ammo();
  tap(l, Key::Tab);  // the mouse is free again
  for (engine::Button* b : l.scene().find_all<engine::Button>()) {
    if (b->object().name() != "Restart") continue;
    const auto* rt = b->object().get<engine::RectTransform>();
    // The rect is in canvas units and the pointer in screen pixels, hence the canvas scale.
    l.t.input.pointer_move(rt->rect().center() * rt->canvas()->scale());
    break;
  }
  // Press and release get a frame each, so that the button and the weapon both have an update in
  // which the mouse is down.
  l.t.input.pointer_button(PointerButton::Left, true);
  l.frames(1);
  l.t.input.pointer_button(PointerButton::Left, false);
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kLoadingScreen) << "the click restarts";
  EXPECT_FALSE(gunHandler::fire) << "and does not fire";
  EXPECT_EQ(l.weapon().current_ammo(), ammo);
}

TEST(Controls, TabFreesTheMouseOnAResultScreenAndCapturesItOnlyOnThePlayScreen) {
  Level l;
  die_and_fail(l);
  EXPECT_TRUE(look_pad(l).mouse);
  tap(l, Key::Tab);
  EXPECT_FALSE(l.t.input.pointer_locked()) << "Tab frees the mouse on the failed screen";
  EXPECT_FALSE(look_pad(l).mouse);
  tap(l, Key::Tab);
  EXPECT_FALSE(l.t.input.pointer_locked()) << "and does not capture it there";

  // The window losing focus lets go of the mouse; the look pad follows.
  Level playing;
  playing.seconds(0.5);
  tap(playing, Key::Tab);
  ASSERT_TRUE(look_pad(playing).mouse);
  // Unlocks the pointer without Tab, so the pad's own mouse flag has to catch up in the next
  // frame.
  playing.t.input.set_pointer_locked(false);
  playing.frames(1);
  EXPECT_FALSE(look_pad(playing).mouse);
}

TEST(Controls, AButtonHeldWhenItsControlHidesLetsGoOfIt) {
  Level l;
  l.seconds(1.0);
  l.hold_weapon();  // to watch the fire flag itself
  tap(l, Key::Tab);
  l.t.input.pointer_button(PointerButton::Left, true);
  l.frames(1);
  ASSERT_TRUE(gunHandler::fire);
  // Sets the death flag directly instead of emptying the bar. The mouse button stays down through
  // the next two frames, so the release cannot be what lowers the fire flag.
  jumpScript::die = true;  // the play controls hide under the held button
  l.frames(2);
  EXPECT_FALSE(gunHandler::fire) << "the fire button was let go, as a finger on it would be";
  // The real release comes after the control has already let go, and must not raise the flag
  // again.
  l.t.input.pointer_button(PointerButton::Left, false);
  l.frames(1);
  EXPECT_FALSE(gunHandler::fire);
}

TEST(Controls, AHiddenJoystickReadsCentredAndForgetsItsFinger) {
  struct Case {
    const char* name;
    bool by_touch;
  };
  for (const Case c : {Case{"W held", false}, Case{"a thumb on the stick", true}}) {
    SCOPED_TRACE(c.name);
    Level l;
    l.seconds(0.5);
    touch::Joystick& s = stick(l);
    const auto* zone = s.object().get<engine::RectTransform>();
    const glm::vec2 centre = zone->rect().center() * zone->canvas()->scale();
    if (c.by_touch) {
      l.t.input.touch_down(3, centre);
      l.frames(1);
      // Screen y grows downwards, so 80 pixels less is a push up, which reads as a positive
      // deflection.
      l.t.input.touch_move(3, centre - glm::vec2(0, 80));
    } else {
      l.t.input.key_down(Key::W);
    }
    l.frames(2);
    ASSERT_GT(s.deflection().y, 0.5f);
    // No frame runs between the hiding and the two checks below, so the stick has to read zero by
    // itself, not through an update.
    l.body().MainRemote->set_active(false);
    EXPECT_EQ(s.deflection(), glm::vec2(0.0f)) << "at rest from the moment it hides";
    EXPECT_EQ(s.axis("Vertical"), 0.0f);
    if (c.by_touch) l.t.input.touch_up(3, centre - glm::vec2(0, 80));  // lifted while hidden
    if (!c.by_touch) l.t.input.key_up(Key::W);
    l.frames(3);
    l.body().MainRemote->set_active(true);
    EXPECT_EQ(s.deflection(), glm::vec2(0.0f)) << "and until its first update once shown again";
    l.frames(1);
    EXPECT_FALSE(s.held()) << "the finger that lifted while it was hidden is gone";
    EXPECT_EQ(s.deflection(), glm::vec2(0.0f));
  }
}

TEST(Controls, TheLookPadTakesANewFingerAfterItsFingerLiftedWhileItWasHidden) {
  Level l;
  l.seconds(0.5);
  touch::LookPad& pad = look_pad(l);
  const auto* zone = pad.object().get<engine::RectTransform>();
  const glm::vec2 at = zone->rect().center() * zone->canvas()->scale();
  l.t.input.touch_down(4, at);
  l.frames(1);
  l.body().MainRemote->set_active(false);
  l.t.input.touch_up(4, at);
  l.frames(2);
  l.body().MainRemote->set_active(true);
  // A finger with another number: the pad must have dropped finger 4 to follow this one.
  l.t.input.touch_down(5, at);
  l.frames(1);
  l.t.input.touch_move(5, at + glm::vec2(40, 0));
  l.frames(1);
  EXPECT_GT(pad.delta().x, 1.0f) << "the new finger turns the view";
}

}  // namespace
