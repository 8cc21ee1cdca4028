// Input latching per frame, axes, touches and scripted input timing.

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"

namespace {

using engine::Input;
using engine::Key;

// Feeds key, pointer, touch, pad and wheel events straight into an Input and reads its state back,
// so no window or device takes part. What arrives before begin_frame shows in the frame that call
// opens, so the tests send events, call begin_frame and only then query; last_kind is the
// exception and changes at once. States that last one frame are checked again after a further
// begin_frame without new events. Scripted events reach the same Input, through a timed script or
// one at a time through deliver.
TEST(Input, KeysArePressedHeldAndReleasedPerFrame) {
  struct Case {
    const char* what;
    std::vector<bool> events;  // true: down, false: up, all before one frame
    bool was_held;
    bool pressed, held, released;
  };
  // In the tap case the down and the up both come before one begin_frame, so pressed and released
  // are true together while held is false. A latch that kept only the final state would lose the
  // tap.
  const Case cases[] = {
      {"a press", {true}, false, true, true, false},    {"a tap inside one frame", {true, false}, false, true, false, true},
      {"a release", {false}, true, false, false, true}, {"a repeat of a held key", {true}, true, false, true, false},
      {"nothing", {}, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input input;
    // The extra frame uses up the press itself. Without it the repeat case would read as a fresh
    // press, and the release case as a tap.
    if (c.was_held) {
      input.key_down(Key::W);
      input.begin_frame();
    }
    for (bool down : c.events) down ? input.key_down(Key::W) : input.key_up(Key::W);
    input.begin_frame();
    EXPECT_EQ(input.pressed(Key::W), c.pressed);
    EXPECT_EQ(input.held(Key::W), c.held);
    EXPECT_EQ(input.released(Key::W), c.released);
  }
}

TEST(Input, PressedLastsOneFrame) {
  Input input;
  input.key_down(Key::R);
  input.begin_frame();
  EXPECT_TRUE(input.pressed(Key::R));
  input.begin_frame();
  EXPECT_FALSE(input.pressed(Key::R));
  EXPECT_TRUE(input.held(Key::R));
}

TEST(Input, PointerAxesAreThisFramesMovement) {
  Input input;
  // This first move gets a frame of its own, so the starting position is settled before the
  // movement that is measured.
  input.pointer_move({100, 100});
  input.begin_frame();
  input.pointer_move({130, 80});  // right 30, up 20
  input.pointer_delta({10, 0});   // relative mode adds without moving
  input.begin_frame();
  // Both sources add up: 30 from the move and 10 from the delta make 40, read as 4.0, a tenth of
  // the distance. Y is flipped, since going from 100 to 80 is upwards and reads as +2.0.
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 4.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 2.0f);
  // The position follows pointer_move alone: x is 130, not 140, although the delta counted on the
  // axis.
  EXPECT_EQ(input.pointer_position(), glm::vec2(130, 80));
  input.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input.axis("No Such Axis"), 0.0f);
}

TEST(Input, TouchesBeginMoveAndEndOncePerFrame) {
  Input input;
  input.touch_down(1, {10, 10});
  input.touch_down(2, {500, 300});
  input.begin_frame();
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
  input.touch_move(1, {15, 10});
  input.touch_up(2, {500, 300});
  input.begin_frame();
  // A lifted finger stays in the list for one frame as Ended, so the size is still 2 here. It
  // drops out at the next begin_frame, where the finger that sent nothing turns Stationary.
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].delta, glm::vec2(5, 0));
  EXPECT_EQ(input.touches()[1].phase, engine::TouchPhase::Ended);
  input.begin_frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Stationary);
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
  Input input;
  input.key_down(Key::LeftShift);
  input.pointer_button(engine::PointerButton::Left, true);
  input.touch_down(3, {1, 1});
  input.begin_frame();
  // Letting go runs through the normal latch: the next frame reports the key as released and the
  // touch as Ended, so whoever waits for those edges still gets them.
  input.release_all();
  input.begin_frame();
  EXPECT_FALSE(input.held(Key::LeftShift));
  EXPECT_TRUE(input.released(Key::LeftShift));
  EXPECT_FALSE(input.pointer_held(engine::PointerButton::Left));
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
}

TEST(Input, KeyNamesRoundTrip) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    const auto key = static_cast<Key>(i);
    EXPECT_EQ(engine::key_from_name(engine::key_name(key)), key);
  }
  // Count is one past the last key and doubles as the answer for an unknown name, which is why the
  // loop above stops short of it.
  EXPECT_EQ(engine::key_from_name("NoSuchKey"), Key::Count);
}

TEST(ScriptedInput, DeliversEachEventBeforeTheFirstFrameAtOrPastItsTime) {
  engine::ScriptedInput script;
  engine::InputEvent down{engine::InputEvent::Type::key_down, Key::Space};
  engine::InputEvent up{engine::InputEvent::Type::key_up, Key::Space};
  // The later event is added first, so delivery has to go by time: played in the order added, the
  // down at 0.2 would come after the up at 0.5 and the key would stay held.
  script.add(0.5, up);
  script.add(0.2, down);  // added out of order
  Input input;
  std::vector<bool> held;
  // Frames fall at 0.1, 0.2 and so on to 0.7. The down at 0.2 is delivered before frame 2 and the
  // up at 0.5 before frame 5, so the key is held in frames 2, 3 and 4.
  for (int frame = 1; frame <= 7; ++frame) {
    script.deliver_due(engine::seconds_to_ticks(frame * 0.1), input);
    input.begin_frame();
    held.push_back(input.held(Key::Space));
  }
  EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, false, false, false}));
  EXPECT_TRUE(script.finished());
}

// A settings screen binds what goes down by its place: a script's keys and buttons do too.
TEST(ScriptedInput, KeysAndButtonsGoDownByTheirPlaceToo) {
  Input input;
  engine::deliver({engine::InputEvent::Type::key_down, Key::K}, input);
  input.begin_frame();
  EXPECT_EQ(input.key_pressed_by_position(), Key::K);
  engine::deliver({engine::InputEvent::Type::key_up, Key::K}, input);
  engine::InputEvent middle{engine::InputEvent::Type::button_down};
  middle.button = engine::PointerButton::Middle;
  engine::deliver(middle, input);
  input.begin_frame();
  // The key only went up before this frame, so no key counts as pressed and Count stands for none.
  EXPECT_EQ(input.key_pressed_by_position(), Key::Count);
  EXPECT_EQ(input.button_pressed_by_position(), engine::PointerButton::Middle);
  input.begin_frame();
  EXPECT_EQ(input.button_pressed_by_position(), engine::PointerButton::Count) << "for one frame";
}

}  // namespace

namespace {

using engine::InputKind;
using engine::PadAxis;
using engine::PadButton;

TEST(InputPad, TheDeadZoneCutsTheCentreAndRescalesTheRest) {
  struct Case {
    glm::vec2 stick;
    glm::vec2 expect;
  };
  // The cut goes by the stick's length, not by each axis: (0.1, 0.1) is about 0.14 long and falls
  // inside 0.2. Beyond the edge the rest is stretched to the full range, so 0.6 gives (0.6 - 0.2)
  // / (1 - 0.2) = 0.5.
  const Case cases[] = {{{0.1f, 0.1f}, {0.0f, 0.0f}},  // inside
                        {{0.2f, 0.0f}, {0.0f, 0.0f}},  // on the edge: no jump
                        {{0.6f, 0.0f}, {0.5f, 0.0f}},  // half way out
                        {{0.0f, -1.0f}, {0.0f, -1.0f}},
                        {{1.0f, 1.0f}, {0.70710678f, 0.70710678f}}};  // beyond full: the unit circle
  for (const Case& c : cases) {
    const glm::vec2 got = engine::apply_dead_zone(c.stick, 0.2f);
    EXPECT_NEAR(got.x, c.expect.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expect.y, 1e-5f);
  }
}

TEST(InputPad, AButtonHeldWhenThePlayClaimsThePadStillLetsGoOfTheKeyItGave) {
  Input input;
  input.pad_button(PadButton::DpadDown, true);  // in a menu: Down
  input.begin_frame();
  EXPECT_TRUE(input.pressed(Key::Down));
  input.claim_pad();  // the play starts under the held button
  // The pad is claimed by now, but the Down key was given before the claim. The release must still
  // reach that key, or it would stay held for the whole play.
  input.pad_button(PadButton::DpadDown, false);
  input.begin_frame();
  EXPECT_TRUE(input.released(Key::Down));
  EXPECT_FALSE(input.held(Key::Down));
  input.claim_pad();
  input.pad_button(PadButton::B, true);
  input.begin_frame();
  EXPECT_FALSE(input.held(Key::Escape)) << "B in play gives no Escape";
  EXPECT_TRUE(input.pad_held(PadButton::B));
}

TEST(InputPad, TheLastKindOfInputFollowsWhatThePlayerTouches) {
  Input input;
  EXPECT_EQ(input.last_kind(), InputKind::none);
  input.touch_down(1, {5, 5});
  EXPECT_EQ(input.last_kind(), InputKind::touch);
  input.pad_axis_moved(PadAxis::LeftX, 0.2f);  // a stick resting off-centre is no use
  EXPECT_EQ(input.last_kind(), InputKind::touch);
  input.pad_axis_moved(PadAxis::LeftX, 0.9f);
  EXPECT_EQ(input.last_kind(), InputKind::gamepad);
  input.pointer_move({0, 0});  // where it was: no movement
  EXPECT_EQ(input.last_kind(), InputKind::gamepad);
  // The kind of input changes with the event itself, while the wheel's amount waits for
  // begin_frame.
  input.wheel_turned(1.0f);
  EXPECT_EQ(input.last_kind(), InputKind::keyboard_mouse);
  input.begin_frame();
  EXPECT_FLOAT_EQ(input.wheel(), 1.0f);
  input.begin_frame();
  EXPECT_FLOAT_EQ(input.wheel(), 0.0f) << "the wheel counts in the frame it turned";
}

}  // namespace
