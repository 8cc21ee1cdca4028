// Scripted play files: what parses, and the error each bad line gets.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/content/scenes.hpp"
#include "game/statics.hpp"
#include "input_script.hpp"
#include "scratch_folder.hpp"
#include "test_engine.hpp"

namespace {

// Takes play scripts through parsing, recording and playing: text becomes timed actions or is
// refused with a message, recorded lines are read back from a file, and parsed actions are applied
// to the real menu frame by frame. The list that parse_script returns is what ScriptPlayer takes
// over, and the line number kept with an action lets a failure during play name its line. The
// playing test works on the game's statics, so it resets them around each case.
TEST(InputScript, ParsesEveryActionAndSortsByTime) {
  const std::string text =
      "# a play\n"
      "1.5 release fire\n"
      "0.5 press fire   # hold\n"
      "\n"
      "2 key_down W\n"
      "2 key_up W\n"
      "3 mouse_move 100 200\n"
      "3 mouse_delta -4 2.5\n"
      "3 mouse_down right\n"
      "4 touch_down 3 10 20\n"
      "4 touch_up 3 10 20\n"
      "5 joystick 0 1\n"
      "6 joystick 0 0\n"
      "7 mouse_look on\n";
  auto parsed = app::parse_script(text, "play.txt");
  ASSERT_TRUE(parsed) << parsed.error().message;
  const auto& a = parsed.value();
  // Of the fourteen lines of text, the comment line and the blank one give no action, which leaves
  // twelve.
  ASSERT_EQ(a.size(), 12u);
  // The press at 0.5 comes first although it stands below the release at 1.5. Its line stays 3,
  // counted with the comment line, and the '# hold' after it is no part of the control.
  EXPECT_EQ(a[0].kind, app::ScriptAction::Kind::press);
  EXPECT_EQ(a[0].control, "fire");
  EXPECT_EQ(a[0].line, 3);
  EXPECT_EQ(a[1].kind, app::ScriptAction::Kind::release);
  EXPECT_EQ(a[2].event.key, engine::Key::W);
  EXPECT_EQ(a[2].event.type, engine::InputEvent::Type::key_down);
  EXPECT_EQ(a[3].event.type, engine::InputEvent::Type::key_up) << "same time: file order";
  // A mouse_delta carries its movement in the event's position field.
  EXPECT_EQ(a[5].event.position, glm::vec2(-4, 2.5f));
  EXPECT_EQ(a[9].deflection, glm::vec2(0, 1));
  EXPECT_TRUE(a[11].on);
}

TEST(InputScript, MenuLevelsAndWaitsParse) {
  auto parsed = app::parse_script("1 press level 2\n2 wait screen 3\n3 wait scene 0\n4 wait menu_screen 5\n", "play.txt");
  ASSERT_TRUE(parsed) << parsed.error().message;
  const auto& a = parsed.value();
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].control, "level 2");
  EXPECT_EQ(a[1].kind, app::ScriptAction::Kind::wait);
  EXPECT_EQ(a[1].wait, app::ScriptAction::Wait::screen);
  EXPECT_EQ(a[1].wait_for, 3);
  EXPECT_EQ(a[2].wait, app::ScriptAction::Wait::scene);
  EXPECT_EQ(a[3].wait, app::ScriptAction::Wait::menu_screen);
  EXPECT_EQ(a[3].wait_for, 5);
}

TEST(InputScript, ABadLineIsNamedWithItsNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"soon press fire\n", "play.txt:1: the line must start with a time"},
      {"1 press fire\n-2 press fire\n", "play.txt:2: the line must start with a time"},
      {"\n\n1\n", "play.txt:3: an action must follow the time"},
      {"1 dance\n", "play.txt:1: unknown action 'dance'"},
      {"1 key_down Q9\n", "needs a key name"},
      {"1 press\n", "press needs a control"},
      {"1 mouse_move 10\n", "mouse_move needs two numbers"},
      {"1 mouse_down thumb\n", "left, right or middle"},
      {"1 joystick 2 0\n", "joystick needs two numbers from -1 to 1"},
      {"1 key_down W W\n", "unexpected 'W'"},
      {"1 touch_down x 1 2\n", "needs a finger id"},
      {"1 mouse_look maybe\n", "on or off"},
      {"1 press level\n", "press level needs a level number"},
      {"1 press level two\n", "press level needs a level number"},
      {"1 wait screen\n", "wait needs screen N, scene N or menu_screen N"},
      {"1 wait forever 3\n", "wait needs screen N, scene N or menu_screen N"},
      // The lines after a wait count on from its end: a time before the wait's runs backwards.
      {"2 wait scene 1\n1 press fire\n", "play.txt:2: the time 1 is earlier than the wait on line 1"},
      {"1 press fire\n5 wait screen 3\n6 press next\n4.5 release next\n",
       "play.txt:4: the time 4.5 is earlier than the wait on line 2"},
      {"3 wait scene 1\n4 wait screen 3\n3.5 press next\n", "play.txt:3: the time 3.5 is earlier than the wait on line 2"},
  };
  for (const Case& c : cases) {
    auto parsed = app::parse_script(c.text, "play.txt");
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().message.find(c.message), std::string::npos) << parsed.error().message;
  }
}

}  // namespace

namespace {

TEST(InputScript, WhatTheRecorderWritesPlaysBack) {
  const auto file = test::scratch_path("recorded-play.txt");
  {
    // The block ends the recorder's life before load_script reads the file, so that no line is
    // still held in a buffer.
    auto recorder = app::ScriptRecorder::open(file);
    ASSERT_TRUE(recorder);
    recorder.value()->write(0.016667, "key_down W");
    recorder.value()->write(0.5, "mouse_look on");
    recorder.value()->write(0.51, "mouse_delta -3.000000 1.500000");
    recorder.value()->write(0.9, "touch_down 3 100.000000 600.000000");
    recorder.value()->write(1.2, "mouse_up left");
  }
  auto played = app::load_script(file);
  ASSERT_TRUE(played) << played.error().message;
  ASSERT_EQ(played.value().size(), 5u);
  EXPECT_EQ(played.value()[2].event.position, glm::vec2(-3.0f, 1.5f));
  EXPECT_EQ(played.value()[3].event.touch_id, 3);
}

}  // namespace

namespace {

// While a script plays on the real menu: a press of a control that names no button there,
// and a wait still waiting when the run ends, fail with the file and the line; a run that
// ends before a wait is due has only not played that far.
TEST(InputScript, ALineThatCannotBePlayedFailsTheRunWithItsNumber) {
  struct Case {
    const char* text;
    const char* failure;  // "" when the script plays
  };
  const Case cases[] = {
      {"0.1 press shop\n0.2 release shop\n0.3 wait menu_screen 6\n0.4 press back\n0.5 release back\n", ""},
      {"0.1 press buyy\n", "play.txt:1: 'buyy' names no button of the scene 'menu'"},
      {"0.1 press shop\n0.2 release shop\n0.5 press fire\n", "play.txt:3: 'fire' names no button of the scene 'menu'"},
      {"0.1 release level 12\n", "play.txt:1: 'level 12' names no button"},
      {"0.1 wait screen 3\n0.2 press shop\n", "play.txt:1: the wait for screen 3 never ended"},
      {"0.1 wait scene 9\n", "play.txt:1: the wait for scene 9 never ended"},
      {"5 wait screen 3\n", ""},  // the run ends at 2 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = app::parse_script(c.text, "play.txt");
    ASSERT_TRUE(parsed) << parsed.error().message;
    game::reset_statics();
    test::TestEngine t;
    t.engine.set_screen_size(1280, 720);
    game::register_scenes(t.engine);
    t.engine.load_scene(game::kMenuSceneIndex);
    app::ScriptPlayer player(std::move(parsed.value()), "play.txt");
    t.driver.before_frame([&player, &t](engine::Engine& e, double seconds) {
      // The time handed over is the clock's plus the length of the coming frame, so an action that
      // falls within the frame is applied before the frame runs.
      player.apply_due(e.clock().unscaled_time_ticks() + engine::seconds_to_ticks(seconds), e, t.input);
    });
    // 100 frames of 0.02 s make 2 s, which takes in the lines up to 0.5 s and leaves the wait at 5
    // s not yet due.
    t.frames(100, 0.02);
    const std::string failure = player.failure_at_end(t.engine.clock().unscaled_time_ticks());
    // An empty text is found in any string, so the cases that play through need an exact
    // comparison; find would pass them whatever the failure said.
    if (c.failure[0] == '\0') {
      EXPECT_EQ(failure, "");
    } else {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
    game::reset_statics();
  }
}

}  // namespace
