// UI hit testing and events, fill amounts, sliders; touch controls and the minimap.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/widgets.hpp"
#include "packages/minimap.hpp"
#include "packages/touch_controls.hpp"
#include "test_engine.hpp"

namespace {

using engine::Button;
using engine::Object;
using engine::Scene;

// A 1280 x 720 screen showing a canvas at scale 1, with screens that hold buttons.
struct Screen {
  // Members are destroyed in reverse order, so this must stay declared before t: the button
  // callbacks write to it, and any that ran while the engine shuts down would still find it alive.
  std::vector<std::string> events;  // outlives the engine
  test::TestEngine t;
  // Plain pointers into the scene that t holds; they are set during the load and are good for as
  // long as that scene is.
  Object* play = nullptr;
  Object* failed = nullptr;
  Button* fire = nullptr;
  Button* jump = nullptr;
  Button* locked = nullptr;
  Button* restart = nullptr;

  // Makes a 100 x 100 button with its top left corner at the given point, so its centre is 50
  // further along both axes. The fire button at (1000, 500) is touched at (1050, 550).
  Button& button(Scene& s, Object& parent, const std::string& name, glm::vec2 at) {
    Object& o = s.create_object(name, &parent);
    o.add<engine::RectTransform>().place({0, 0}, at, {100, 100}, {0, 0});
    o.add<engine::Image>();
    Button& b = o.add<Button>();
    // The callbacks hold the address of this Screen and their own copy of the name. The name may
    // go away after the call, but the Screen must not be copied or moved once it is built.
    b.on_down.push_back([this, name] { events.push_back(name + ":down"); });
    b.on_up.push_back([this, name] { events.push_back(name + ":up"); });
    b.on_click.push_back([this, name] { events.push_back(name + ":click"); });
    return b;
  }

  Screen() {
    t.engine.set_screen_size(1280, 720);
    t.load([&](Scene& s) {
      Object& canvas = s.create_object("canvas");
      canvas.add<engine::Canvas>();
      play = &s.create_object("play", &canvas);
      play->add<engine::RectTransform>().stretch();
      fire = &button(s, *play, "fire", {1000, 500});
      jump = &button(s, *play, "jump", {1120, 500});
      locked = &button(s, *play, "locked", {1000, 100});
      locked->interactable = false;
      failed = &s.create_object("failed", &canvas);
      failed->add<engine::RectTransform>().stretch();
      // Shares its place with the fire button, so one touch point serves both screens and the name
      // in the event tells which of them answered.
      restart = &button(s, *failed, "restart", {1000, 500});  // under the fire button, on a hidden screen
      failed->set_active(false);
    });
  }
  // Queues the event and then runs a frame, because the UI handles input during the frame. Tests
  // that need several events in the same frame call t.input themselves and run the frame once at
  // the end.
  void touch(int id, glm::vec2 at, bool down) {
    down ? t.input.touch_down(id, at) : t.input.touch_up(id, at);
    t.frame();
  }
};

TEST(Ui, AButtonGetsDownUpAndClickFromOneTouch) {
  Screen s;
  s.touch(1, {1050, 550}, true);
  EXPECT_TRUE(s.fire->pressed());
  s.touch(1, {1050, 550}, false);
  EXPECT_FALSE(s.fire->pressed());
  // The order is part of what is checked: the button is up before its click is reported.
  EXPECT_EQ(s.events, (std::vector<std::string>{"fire:down", "fire:up", "fire:click"}));
}

TEST(Ui, LiftingOffTheButtonReleasesItWithoutAClick) {
  Screen s;
  s.touch(1, {1050, 550}, true);
  // No frame runs between the move and the lift, so both are handled in the same one. Where the
  // finger comes up decides about the click; the button it went down on still gets its up.
  s.t.input.touch_move(1, {600, 300});
  s.touch(1, {600, 300}, false);
  EXPECT_EQ(s.events, (std::vector<std::string>{"fire:down", "fire:up"}));
}

TEST(Ui, TwoFingersHoldTwoButtonsAtOnce) {
  Screen s;
  s.t.input.touch_down(1, {1050, 550});
  s.t.input.touch_down(2, {1150, 550});
  s.t.frame();
  EXPECT_TRUE(s.fire->pressed());
  EXPECT_TRUE(s.jump->pressed());
  // Pointers are followed by their id, so lifting finger 1 must not touch what finger 2 holds.
  s.touch(1, {1050, 550}, false);
  EXPECT_FALSE(s.fire->pressed());
  EXPECT_TRUE(s.jump->pressed()) << "the other finger still holds it";
}

// One press is one action: however many pointers join it, and however they come up, the
// button hears one down (the first pointer), one up (the last) and at most one click.
TEST(Ui, APressOfSeveralPointersGivesOneDownUpAndClick) {
  struct Case {
    const char* what;
    bool mouse;             // the second pointer is the mouse, not a finger
    bool second_lifts_off;  // the second pointer slides off the button before it comes up
    bool apart;             // the second pointer comes up a frame after the first
  };
  const Case cases[] = {{"two fingers up together", false, false, false},
                        {"mouse and finger up together", true, false, false},
                        {"two fingers, one frame apart", false, false, true},
                        {"mouse and finger, one frame apart", true, false, true},
                        {"one finger slides off first", false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    const glm::vec2 at{1050, 550};
    s.t.input.touch_down(1, at);
    if (c.mouse) {
      // The mouse has to be moved first, as the button event carries no position of its own.
      s.t.input.pointer_move(at);
      s.t.input.pointer_button(engine::PointerButton::Left, true);
    } else {
      s.t.input.touch_down(2, at);
    }
    s.t.frame();
    EXPECT_TRUE(s.fire->pressed());
    // (600, 300) is on no button. In the case that uses it, the second finger leaves there and the
    // first comes up on the button a frame later, so the press still ends in a click.
    const glm::vec2 second_at = c.second_lifts_off ? glm::vec2(600, 300) : at;
    // Brings up the second pointer without running a frame, so the caller decides whether it
    // shares one with the first pointer's lift.
    auto lift_second = [&] {
      if (c.mouse) {
        s.t.input.pointer_move(second_at);
        s.t.input.pointer_button(engine::PointerButton::Left, false);
      } else {
        s.t.input.touch_move(2, second_at);
        s.t.input.touch_up(2, second_at);
      }
    };
    if (c.apart) {
      lift_second();
      s.t.frame();
      EXPECT_TRUE(s.fire->pressed()) << "the first pointer still holds it";
    }
    s.t.input.touch_up(1, at);
    // Here both pointers come up in one frame, the first before the second, and the button must
    // still count them as one press.
    if (!c.apart) lift_second();
    s.t.frame();
    EXPECT_FALSE(s.fire->pressed());
    // The same three events are expected in all five cases: how the pointers come up may change
    // when the events arrive, but not how many there are.
    EXPECT_EQ(s.events, (std::vector<std::string>{"fire:down", "fire:up", "fire:click"}));
  }
}

TEST(Ui, NonInteractableButtonsAndHiddenScreensIgnorePresses) {
  Screen s;
  // The centre of the locked button, which starts at (1000, 100).
  s.touch(1, {1050, 150}, true);
  s.touch(1, {1050, 150}, false);
  EXPECT_TRUE(s.events.empty()) << "a non-interactable button does nothing";

  s.play->set_active(false);  // the play screen hides; the failed screen is hidden too
  s.touch(2, {1050, 550}, true);
  s.touch(2, {1050, 550}, false);
  EXPECT_TRUE(s.events.empty()) << "neither screen's buttons take the touch";

  s.failed->set_active(true);
  s.touch(3, {1050, 550}, true);
  s.touch(3, {1050, 550}, false);
  // The earlier touches were ignored, so the list holds this press alone. The fire button at the
  // same place is still hidden and adds nothing.
  EXPECT_EQ(s.events, (std::vector<std::string>{"restart:down", "restart:up", "restart:click"}));
}

TEST(Ui, HidingAScreenReleasesTheButtonsItsFingersHeld) {
  Screen s;
  s.touch(1, {1050, 550}, true);
  // The finger stays down. The frame that follows notices that the button is hidden and lets it
  // go, with an up but no click; otherwise the fire button would stay pressed with nobody able to
  // see it.
  s.play->set_active(false);
  s.t.frame();
  EXPECT_EQ(s.events, (std::vector<std::string>{"fire:down", "fire:up"}));
  EXPECT_FALSE(s.fire->pressed());
}

TEST(Ui, TheMouseWorksLikeAFinger) {
  Screen s;
  // With no button held the move alone causes no event; it only puts the pointer over the fire
  // button.
  s.t.input.pointer_move({1050, 550});
  s.t.input.pointer_button(engine::PointerButton::Left, true);
  s.t.frame();
  s.t.input.pointer_button(engine::PointerButton::Left, false);
  s.t.frame();
  EXPECT_EQ(s.events, (std::vector<std::string>{"fire:down", "fire:up", "fire:click"}));
}

TEST(Ui, LayoutScalesWithTheScreenHeight) {
  Screen s;
  // The size changes after the scene has loaded, so the canvas must follow it. The scale becomes
  // 1440 / 720 = 2, and the touch at (2100, 1100) is (1050, 550) in canvas units, the centre of
  // the fire button.
  s.t.engine.set_screen_size(2560, 1440);  // twice the reference height: touches land at twice the pixels
  s.touch(1, {2100, 1100}, true);
  EXPECT_TRUE(s.fire->pressed());
  auto* rt = s.fire->object().get<engine::RectTransform>();
  // Rects stay in canvas units, so the layout has not moved although the button covers four times
  // as many pixels.
  EXPECT_EQ(rt->rect().min, glm::vec2(1000, 500));
}

TEST(Ui, FillAmountsClampInFloat) {
  engine::Image image;
  // NaN needs a case of its own: it compares false with both limits, so a clamp made of plain
  // comparisons would let it through. It has to read as 0.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {std::nanf(""), 0.0f}};
  for (const auto& [write, read] : cases) {
    image.set_fill_amount(write);
    EXPECT_EQ(image.fill_amount(), read) << write;
  }
  // Ten strikes of 0.1 in 32-bit float: the ninth leaves 0.0999999, the tenth goes below 0
  // and is clamped, so the bar reads exactly 0.
  image.set_fill_amount(1.0f);
  for (int i = 0; i < 9; ++i) image.set_fill_amount(image.fill_amount() - 0.1f);
  EXPECT_GT(image.fill_amount(), 0.0f);
  image.set_fill_amount(image.fill_amount() - 0.1f);
  EXPECT_EQ(image.fill_amount(), 0.0f);
}

TEST(Ui, ASliderTakesItsValueFromTheDragAndReportsChanges) {
  test::TestEngine t;
  engine::Slider* slider = nullptr;
  std::vector<float> seen;
  t.load([&](Scene& s) {
    Object& canvas = s.create_object("canvas");
    canvas.add<engine::Canvas>();
    Object& o = s.create_object("volume", &canvas);
    o.add<engine::RectTransform>().place({0, 0}, {100, 100}, {400, 40}, {0, 0});
    slider = &o.add<engine::Slider>();
    // Records the events and not the value, so the test can count the changes that were reported.
    slider->on_value_changed.push_back([&](float v) { seen.push_back(v); });
  });
  // The slider runs from x 100 to 500, so pressing at 200 sets (200 - 100) / 400 = 0.25 at once,
  // before any drag.
  t.input.touch_down(4, {200, 120});
  t.frame();
  t.input.touch_move(4, {700, 120});  // past the end: clamps to the maximum
  t.frame();
  t.input.touch_up(4, {700, 120});
  t.frame();
  // Two events for three frames: the press and the drag each changed the value, while the lift at
  // the same spot did not.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0], 0.25f);
  EXPECT_FLOAT_EQ(seen[1], 1.0f);
  slider->set_value(1.0f);
  EXPECT_EQ(seen.size(), 2u) << "no event without a change";
  slider->min_value = 10;
  slider->max_value = 20;
  // The value is clamped to the range as it is now, so after the change of limits -5 becomes 10.
  slider->set_value(-5);
  EXPECT_EQ(slider->value(), 10.0f);
}

// The play screen's controls: a joystick on the left half, a look pad on the right, a fire button.
struct Controls {
  test::TestEngine t;
  touch::Joystick* stick = nullptr;
  touch::LookPad* pad = nullptr;
  Controls() {
    t.engine.set_screen_size(1280, 720);
    t.load([&](Scene& s) {
      Object& canvas = s.create_object("canvas");
      canvas.add<engine::Canvas>();
      Object& left = s.create_object("joystick", &canvas);
      // The joystick takes x 0 to 640 and the look pad 640 to 1280, so a touch belongs to one or
      // the other by the side it lands on.
      left.add<engine::RectTransform>().place({0, 0}, {0, 0}, {640, 720}, {0, 0});
      stick = &left.add<touch::Joystick>();
      Object& right = s.create_object("look", &canvas);
      right.add<engine::RectTransform>().place({0, 0}, {640, 0}, {640, 720}, {0, 0});
      pad = &right.add<touch::LookPad>();
      Object& fire = s.create_object("fire", &canvas);
      // Lies inside the look pad's area and is created after it. A touch here has to go to the
      // button and not to the pad beneath.
      fire.add<engine::RectTransform>().place({0, 0}, {1100, 500}, {100, 100}, {0, 0});
      fire.add<engine::Image>();
      fire.add<Button>();
    });
    // Runs one frame with no input, so the first touch of a test arrives at controls that have
    // already been through a frame.
    t.frame();
  }
};

TEST(TouchControls, TheJoystickCentresWhereTheThumbLandsAndScalesByAxisSpeed) {
  Controls c;
  c.t.input.touch_down(1, {300, 400});
  c.t.frame();
  EXPECT_TRUE(c.stick->held());
  EXPECT_EQ(c.stick->centre(), glm::vec2(300, 400));
  // The centre is put under the finger, so touching down gives no deflection wherever in the area
  // the thumb lands.
  EXPECT_EQ(c.stick->deflection(), glm::vec2(0.0f));
  c.t.input.touch_move(1, {300, 400 - 55});  // half of the radius upwards: forward
  c.t.frame();
  // Screen y grows downwards and the deflection's y upwards, so moving the finger 55 up reads as
  // +0.5.
  EXPECT_NEAR(c.stick->deflection().y, 0.5f, 1e-5f);
  EXPECT_NEAR(c.stick->axis("Vertical"), 1.5f, 1e-5f) << "3 by default";
  // The finger does not move here. The deflection stays at 0.5 and the new speed alone changes the
  // axis, from 0.5 * 3 = 1.5 to 0.5 * 5 = 2.5.
  c.stick->set_axis_speed("Vertical", 5.0f);  // the run button
  c.t.frame();
  EXPECT_NEAR(c.stick->axis("Vertical"), 2.5f, 1e-5f);
  EXPECT_EQ(c.stick->axis_speed("Horizontal"), 3.0f) << "each axis has its own speed";
  // Half the radius is 55, so the full radius is 110, and 500 to the right is far beyond it. The y
  // returns to the centre's 400, which leaves the whole deflection on x.
  c.t.input.touch_move(1, {300 + 500, 400});  // far to the right: clamps to full deflection
  c.t.frame();
  EXPECT_NEAR(c.stick->deflection().x, 1.0f, 1e-5f);
  c.t.input.touch_up(1, {800, 400});
  c.t.frame();
  EXPECT_FALSE(c.stick->held());
  // Letting go must bring the stick back to zero, or the last direction would go on after the
  // finger is gone.
  EXPECT_EQ(c.stick->deflection(), glm::vec2(0.0f));
}

TEST(TouchControls, TheKeyboardDeflectsTheJoystickOnTheDesktop) {
  Controls c;
  c.t.input.key_down(engine::Key::W);
  c.t.input.key_down(engine::Key::D);
  c.t.frame();
  // Two keys at once give a diagonal, which would be about 1.41 long if the two were just added.
  // It is brought back to length 1, so moving diagonally is no faster than moving straight.
  EXPECT_NEAR(glm::length(c.stick->deflection()), 1.0f, 1e-5f);
  EXPECT_GT(c.stick->axis("Vertical"), 0.0f);
  EXPECT_GT(c.stick->axis("Horizontal"), 0.0f);
}

TEST(TouchControls, TheLookPadTurnsByTheDragAndLeavesButtonsAlone) {
  Controls c;
  c.t.input.touch_down(2, {900, 300});
  c.t.frame();
  // The touch down has no earlier position to measure from, so it must not turn the view.
  EXPECT_EQ(c.pad->delta(), glm::vec2(0.0f));
  c.t.input.touch_move(2, {950, 280});
  c.t.frame();
  // The drag is 50 to the right and 20 up. Like the joystick, the pad flips y, so the 20 up comes
  // out positive.
  EXPECT_NEAR(c.pad->delta().x, 50 * c.pad->touch_sensitivity, 1e-4f);
  EXPECT_NEAR(c.pad->delta().y, 20 * c.pad->touch_sensitivity, 1e-4f) << "dragging up looks up";
  // delta() covers one frame's movement, not the whole drag, so a frame without a move reads zero
  // although the finger is still down.
  c.t.frame();
  EXPECT_EQ(c.pad->delta(), glm::vec2(0.0f)) << "a resting finger turns nothing";
  c.pad->invert_y = true;
  c.pad->scoped = true;
  // Moves 20 down, back to y 300. With y inverted, that reads as positive, and the scoped factor
  // is multiplied in on top of the sensitivity.
  c.t.input.touch_move(2, {950, 300});
  c.t.frame();
  EXPECT_NEAR(c.pad->delta().y, 20 * c.pad->touch_sensitivity * c.pad->scoped_factor, 1e-4f);

  c.t.input.touch_down(3, {1150, 550});  // on the fire button, inside the pad's zone
  c.t.frame();
  // Moves 40 to the right but stays on the button, which ends at x 1200. Finger 2 is still resting
  // on the pad and adds nothing, so any turn seen here would come from finger 3.
  c.t.input.touch_move(3, {1190, 550});
  c.t.frame();
  EXPECT_EQ(c.pad->delta(), glm::vec2(0.0f)) << "that finger belongs to the button";
}

TEST(Minimap, AMarkerRemovedShowsNoMoreFromThatFrameOn) {
  test::TestEngine t;
  minimap::Minimap* map = nullptr;
  minimap::Marker* near_marker = nullptr;
  t.load([&](Scene& s) {
    Object& player = s.create_object("player");
    player.set_tag("Player");
    Object& canvas = s.create_object("canvas");
    canvas.add<engine::Canvas>();
    Object& m = s.create_object("map", &canvas);
    m.add<engine::RectTransform>().place({1, 0}, {-110, 110}, {200, 200});
    map = &m.add<minimap::Minimap>();
    // The player stands at the origin, so the creatures are about 7, 10 and 300 units away. The
    // first two are within the map's default range and the third is not.
    for (glm::vec3 at : {glm::vec3(5, 0, 5), glm::vec3(-10, 0, 3), glm::vec3(300, 0, 0)}) {
      Object& creature = s.create_object("creature");
      creature.set_local_position(at);
      auto& marker = creature.add<minimap::Marker>();
      // Keeps the first marker, one of the two that show, so removing it must lower the count from
      // 2 to 1.
      if (near_marker == nullptr) near_marker = &marker;
    }
  });
  t.frame();
  EXPECT_EQ(map->shown_count(), 2u) << "the far creature is off the map";
  near_marker->remove();
  t.frame();
  EXPECT_EQ(map->shown_count(), 1u);
}

TEST(Minimap, WallsShowAsDotsTurnedWithThePlayerAndTheHeadingPointsUp) {
  test::TestEngine t;
  minimap::Minimap* map = nullptr;
  Object* player = nullptr;
  t.load([&](Scene& s) {
    player = &s.create_object("player");
    player->set_tag("Player");
    Object& canvas = s.create_object("canvas");
    canvas.add<engine::Canvas>();
    Object& m = s.create_object("map", &canvas);
    m.add<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 200});
    map = &m.add<minimap::Minimap>();
    // Set by the test so that the wall, 10 units ahead and reaching 10 units to either side, lies
    // well within the map.
    map->range = 40.0f;
    // A wall 20 units long (x), 10 units ahead of the player (+z).
    Object& wall = s.create_object("wall");
    wall.set_local_position({0, 1, 10});
    wall.set_local_scale({20, 3, 1});
    wall.add<minimap::Wall>();
  });
  t.frame();
  // Makes sure there are dots to measure before the extent below is read.
  ASSERT_GT(map->wall_dots_shown(), 3u);
  // Finds the bounds of the wall's dots about the middle of the map, where the player is, so
  // negative y is ahead and negative x is to the left. If no dot were found the rect would stay
  // inside out; its max of -1e9 would pass the checks for "ahead" and "left", and it is the size
  // checks that would fail.
  auto wall_extent = [&] {
    engine::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    const glm::vec2 centre = map->object().get<engine::RectTransform>()->rect().center();
    Object& m = map->object();
    for (std::size_t i = 0; i < m.child_count(); ++i) {
      // Dots that are switched off still exist as children, so they are skipped here; otherwise
      // ones that are not shown would stretch the bounds.
      if (m.child(i).name() != "MinimapWall" || !m.child(i).active_self()) continue;
      const glm::vec2 c = m.child(i).get<engine::RectTransform>()->rect().center() - centre;
      r.min = glm::min(r.min, c);
      r.max = glm::max(r.max, c);
    }
    return r;
  };
  engine::Rect r = wall_extent();
  // The limits are loose on purpose of the measure: they tell direction and rough length, not the
  // exact spacing of the dots.
  EXPECT_LT(r.max.y, -20.0f) << "ahead is up";
  EXPECT_GT(r.size().x, 30.0f) << "a wall across the view lies across the map";
  EXPECT_LT(r.size().y, 5.0f);
  // Turned to look along +x, the wall now lies on the left, along the map's vertical.
  player->set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  t.frame();
  r = wall_extent();
  EXPECT_LT(r.max.x, -20.0f);
  EXPECT_GT(r.size().y, 30.0f);
  // Checked after the turn: the map turns around the player, so the heading mark must still be
  // above the middle.
  const Object* nose = map->object().find_child("MinimapHeading");
  ASSERT_NE(nose, nullptr);
  EXPECT_LT(nose->get<engine::RectTransform>()->rect().center().y,
            map->object().get<engine::RectTransform>()->rect().center().y)
      << "the heading points up, where the player looks";
}

TEST(CanvasScale, FitShowsTheWholeReferenceRectAndTheSafeAreaInsetsTheLongSides) {
  struct Case {
    int w, h;
    engine::Canvas::Scale mode;
    // Fit divides by the smaller of w / 1280 and h / 720, so neither side drops below the
    // reference. For 2400 x 1080 the ratios are 1.875 and 1.5, and dividing by 1.5 gives 1600 x
    // 720. For 1024 x 768 they are 0.8 and about 1.07, which gives 1280 x 960. Scaling that screen
    // by height uses 1.07 instead and leaves a width of 960, less than the reference.
    glm::vec2 units;
  } const cases[] = {{1280, 720, engine::Canvas::Scale::fit, {1280, 720}},
                     {2400, 1080, engine::Canvas::Scale::fit, {1600, 720}},
                     {1024, 768, engine::Canvas::Scale::fit, {1280, 960}},
                     {1024, 768, engine::Canvas::Scale::by_height, {960, 720}},
                     {1080, 1920, engine::Canvas::Scale::fit, {1280, 1280.0f * 1920 / 1080}}};
  for (const Case& c : cases) {
    test::TestEngine t;
    t.engine.set_screen_size(c.w, c.h);
    engine::Canvas* canvas = nullptr;
    Object* child = nullptr;
    t.load([&](Scene& s) {
      Object& o = s.create_object("canvas");
      canvas = &o.add<engine::Canvas>();
      canvas->scale_mode = c.mode;
      child = &s.create_object("corner", &o);
      auto& rt = child->add<engine::RectTransform>();
      rt.place({0, 0}, {0, 0}, {10, 10}, {0, 0});
      // Makes this rect follow the insets. It is anchored at the top left corner, so its min shows
      // directly how far the safe area has moved in.
      rt.safe_area = true;
    });
    const engine::Rect root = canvas->root_rect();
    EXPECT_NEAR(root.size().x, c.units.x, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(root.size().y, c.units.y, 0.5f) << c.w << "x" << c.h;
    EXPECT_EQ(child->get<engine::RectTransform>()->rect().min, glm::vec2(0)) << "no insets by default";
    // The insets are fractions of the canvas: 0.05 of a 1280 wide root is 64 units, and of a 1600
    // wide one 80. No frame runs before the next check, so the rect has to pick up the change when
    // it is read.
    engine::Canvas::set_safe_area({0.05f, 0.0f, 0.05f, 0.0f});
    EXPECT_NEAR(child->get<engine::RectTransform>()->rect().min.x, root.size().x * 0.05f, 0.01f);
    // The safe area belongs to the class and not to one canvas, so it outlives this case's engine.
    // Without the reset the next case would fail its check for no insets. The checks above are
    // EXPECTs, which carry on after a failure, so this line is still reached.
    engine::Canvas::set_safe_area({});
  }
}

}  // namespace
