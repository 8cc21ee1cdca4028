// Input latching per frame, axes, touches and scripted input timing.

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"

namespace {

using engine::Input;
using engine::Key;

TEST(Input, KeysArePressedHeldAndReleasedPerFrame) {
  struct Case {
    const char* what;
    std::vector<bool> events;  // true: down, false: up, all before one frame
    bool was_held;
    bool pressed, held, released;
  };
  const Case cases[] = {
      {"a press", {true}, false, true, true, false},
      {"a tap inside one frame", {true, false}, false, true, false, true},
      {"a release", {false}, true, false, false, true},
      {"a repeat of a held key", {true}, true, false, true, false},
      {"nothing", {}, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input input;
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
  input.pointer_move({100, 100});
  input.begin_frame();
  input.pointer_move({130, 80});   // right 30, up 20
  input.pointer_delta({10, 0});    // relative mode adds without moving
  input.begin_frame();
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 4.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 2.0f);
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
  EXPECT_EQ(engine::key_from_name("NoSuchKey"), Key::Count);
}

TEST(ScriptedInput, DeliversEachEventBeforeTheFirstFrameAtOrPastItsTime) {
  engine::ScriptedInput script;
  engine::InputEvent down{engine::InputEvent::Type::key_down, Key::Space};
  engine::InputEvent up{engine::InputEvent::Type::key_up, Key::Space};
  script.add(0.5, up);
  script.add(0.2, down);  // added out of order
  Input input;
  std::vector<bool> held;
  for (int frame = 1; frame <= 7; ++frame) {
    script.deliver_due(engine::seconds_to_ticks(frame * 0.1), input);
    input.begin_frame();
    held.push_back(input.held(Key::Space));
  }
  EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, false, false, false}));
  EXPECT_TRUE(script.finished());
}

}  // namespace
