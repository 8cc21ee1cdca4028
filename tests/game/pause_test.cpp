// The level's pause: the clock stops and comes back with the scale it had, the controls rest
// while it shows, and restart and menu leave through the level's own operations.

#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.hpp"
#include "game/KeyBindings.hpp"
#include "game/signals.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/widgets.hpp"
#include "level_fixture.hpp"
#include "packages/touch_controls.hpp"

namespace {

// Plays a real level into its pause and out again by keys and touches, and checks the overlay, the
// clock and the scene that loads next. Pausing sets the time scale to 0: game time stands still
// while frames go on and input is still taken, so the panel can be used. Each way out must start
// the clock again, for resumed play as well as for the wait on the loading screen. The helpers
// find objects by name and give null or false when there is none.
engine::Object* named(engine::Scene& s, const std::string& name) {
  for (engine::Button* b : s.find_all<engine::Button>()) {
    if (b->object().name() == name) return &b->object();
  }
  return nullptr;
}

// Asks the overlay for its own flag; a level without an overlay reads as not shown.
bool overlay_shown(test::Level& l) {
  for (engine::Canvas* c : l.scene().find_all<engine::Canvas>()) {
    if (engine::Object* o = c->object().find_child("PauseOverlay")) return o->active_self();
  }
  return false;
}

// Escape both opens and closes the pause, so each press needs a frame with the key up after it to
// stay apart from the next.
void key(test::Level& l, engine::Key k) {
  l.t.input.key_down(k);
  l.frames(1);
  l.t.input.key_up(k);
  l.frames(1);
}

TEST(Pause, EscapeStopsTheClockAndASecondEscapeBringsBackTheScaleItHad) {
  test::Level l(0);
  l.frames(5);
  // Half speed is chosen first, so that resuming has to restore 0.5 and cannot pass by simply
  // setting 1.0.
  key(l, engine::Key::Num2);
  ASSERT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 0.5);
  key(l, engine::Key::Escape);
  EXPECT_TRUE(overlay_shown(l));
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 0.0);
  const double frozen = l.t.engine.clock().time_seconds();
  key(l, engine::Key::Num1);  // the time-scale keys rest while paused
  l.seconds(2.0);
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_seconds(), frozen);
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 0.0);
  key(l, engine::Key::Escape);
  EXPECT_FALSE(overlay_shown(l));
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 0.5);
  key(l, engine::Key::Num1);  // and work again after
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 1.0);
}

TEST(Pause, AHeldClockIsNoGameSpeed) {
  // The speed panel tells the player's own choice of speed; a pause is not one.
  auto speed_shown = [](test::Level& l) {
    const engine::Object* o = l.scene().find_object("TimeScale");
    return o != nullptr && o->active_in_hierarchy();
  };
  test::Level l(0);
  l.frames(5);
  key(l, engine::Key::Escape);
  ASSERT_TRUE(overlay_shown(l));
  EXPECT_FALSE(speed_shown(l)) << "paused at normal speed";
  key(l, engine::Key::Escape);
  key(l, engine::Key::Num2);
  EXPECT_TRUE(speed_shown(l)) << "half speed";
  key(l, engine::Key::Escape);
  EXPECT_FALSE(speed_shown(l)) << "paused at half speed";
  key(l, engine::Key::Escape);
  EXPECT_TRUE(speed_shown(l)) << "half speed again";
}

TEST(Pause, ALevelLeftWhilePausedLetsGoOfTheClock) {
  test::Level l(0);
  l.frames(5);
  key(l, engine::Key::Escape);
  ASSERT_TRUE(game::signals::clock_hold::pause);
  l.t.engine.load_scene(game::kLevelSceneIndex);
  l.frames(2);
  EXPECT_FALSE(game::signals::clock_hold::pause);
}

TEST(Pause, ATapOnThePanelFiresNoShot) {
  test::Level l(0);
  l.frames(5);
  // Taken before the pause, so a shot set off by the pause button, by the click on the panel or in
  // the frames after it would show as missing ammunition.
  const int ammo = l.weapon().current_ammo();
  l.touch_button("Pause", true);
  l.frames(1);
  l.touch_button("Pause", false);
  l.frames(1);
  ASSERT_TRUE(overlay_shown(l));
  l.t.input.pointer_button(engine::PointerButton::Left, true);
  l.frames(1);
  l.t.input.pointer_button(engine::PointerButton::Left, false);
  l.frames(3);
  EXPECT_EQ(l.weapon().current_ammo(), ammo);
  EXPECT_FALSE(gunHandler::fire);
  l.touch_button("Resume", true);
  l.frames(1);
  l.touch_button("Resume", false);
  l.frames(1);
  EXPECT_FALSE(overlay_shown(l));
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 1.0);
}

TEST(Pause, RestartAndMenuLeaveThroughTheLevelsOperationsWithTheClockRunning) {
  struct Case {
    const char* button;
    int scene;
    int level_selection;
  };
  for (const Case c : {Case{"PauseRestart", game::kLevelSceneIndex, 7}, Case{"PauseMenu", game::kMenuSceneIndex, 0}}) {
    test::Level l(2);
    // The 7 is a marker to tell the two ways out apart: restart leaves it alone, while the menu
    // button writes 0, so the menu opens on its home screen.
    l.t.prefs.write_int(game::keys::kLevelSelection, 7);
    l.frames(5);
    key(l, engine::Key::Escape);
    l.touch_button(c.button, true);
    l.frames(1);
    l.touch_button(c.button, false);
    l.frames(1);
    EXPECT_EQ(l.shown_screen(), GamEPlaY::kLoadingScreen) << c.button;
    EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 1.0) << c.button;
    EXPECT_EQ(l.t.prefs.read_int(game::keys::kLevelSelection), c.level_selection) << c.button;
    // The loads are counted because a restart loads the scene that is already active, and the
    // build index alone would not show that anything happened.
    const auto loads = l.t.engine.scene_loads();
    l.seconds(3.1);
    EXPECT_EQ(l.t.engine.scene_loads(), loads + 1) << c.button;
    EXPECT_EQ(l.t.engine.active_build_index(), c.scene) << c.button;
  }
}

TEST(Pause, OnlyTheLivingPlayerOnThePlayScreenCanPause) {
  test::Level l(0);
  l.frames(5);
  // An empty power bar ends the player's life, and the two frames let the level act on it before
  // Escape is pressed.
  l.power().set_fill_amount(0.0f);
  l.frames(2);
  key(l, engine::Key::Escape);
  EXPECT_FALSE(overlay_shown(l));
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 1.0);
}

TEST(Pause, SettingsOpenFromThePanelAndEscapeGoesBackToIt) {
  test::Level l(0);
  l.frames(5);
  key(l, engine::Key::Escape);
  l.touch_button("PauseSettings", true);
  l.frames(1);
  l.touch_button("PauseSettings", false);
  l.frames(1);
  engine::Object* settings_back = nullptr;
  for (engine::Button* b : l.scene().find_all<engine::Button>()) {
    // Only the Back button that is active now belongs to the open settings; its pointer is kept to
    // see it hidden after Escape, which closes the settings but not the pause.
    if (b->object().name() == "Back" && b->object().active_in_hierarchy()) settings_back = &b->object();
  }
  ASSERT_NE(settings_back, nullptr);
  key(l, engine::Key::Escape);
  EXPECT_FALSE(settings_back->active_in_hierarchy());
  EXPECT_TRUE(overlay_shown(l));
  EXPECT_TRUE(named(l.scene(), "Resume")->active_in_hierarchy());
}

TEST(Pause, ThePanelWorksWithTheKeys) {
  test::Level l(0);
  l.frames(5);
  key(l, engine::Key::Escape);
  key(l, engine::Key::Down);  // shows the focus on RESUME
  key(l, engine::Key::Down);
  key(l, engine::Key::Down);  // RESTART
  key(l, engine::Key::Return);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kLoadingScreen);
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 1.0);
}

void tap(test::Level& l, const std::string& name) {
  l.touch_button(name, true);
  l.frames(1);
  l.touch_button(name, false);
  l.frames(1);
}

void press_by_position(test::Level& l, engine::Key k) {
  l.t.input.pressed_by_position(k);
  key(l, k);
}

bool shown_named(test::Level& l, const std::string& name) {
  const engine::Object* o = l.scene().find_object(name);
  return o != nullptr && o->active_in_hierarchy();
}

// The pause's settings share the menu's screen, key bindings page and all: Escape steps back
// one level at a time, from a wait for a key to the play.
TEST(Pause, TheKeyBindingsPageOpensFromThePauseAndEscapeStepsBackOneAtATime) {
  test::Level l(0);
  l.frames(5);
  key(l, engine::Key::Escape);
  tap(l, "PauseSettings");
  tap(l, "KeyBindings");
  ASSERT_TRUE(shown_named(l, "KeyBindingsPage"));
  tap(l, "BindGrenade");
  EXPECT_TRUE(shown_named(l, "BindingsCancel"));
  press_by_position(l, engine::Key::Q);
  EXPECT_EQ(l.t.prefs.read_int("BindGrenade"), game::stored_value(game::Binding::of(engine::Key::Q)));
  tap(l, "BindKnife");
  key(l, engine::Key::Escape);  // stops the wait
  EXPECT_FALSE(shown_named(l, "BindingsCancel"));
  EXPECT_TRUE(shown_named(l, "KeyBindingsPage"));
  EXPECT_EQ(l.t.prefs.read_int("BindKnife"), 0);
  key(l, engine::Key::Escape);  // the settings
  EXPECT_FALSE(shown_named(l, "KeyBindingsPage"));
  EXPECT_TRUE(shown_named(l, "SettingsPage"));
  key(l, engine::Key::Escape);  // the pause panel
  EXPECT_TRUE(named(l.scene(), "Resume")->active_in_hierarchy());
  key(l, engine::Key::Escape);  // the play
  EXPECT_FALSE(overlay_shown(l));
  EXPECT_DOUBLE_EQ(l.t.engine.clock().time_scale(), 1.0);
}

// Left by a tap on BACK while it waited: the pause's keys are the panel's again.
TEST(Pause, AKeyBindingsPageLeftWhileItWaitedGivesTheKeysBack) {
  test::Level l(0);
  l.frames(5);
  key(l, engine::Key::Escape);
  tap(l, "PauseSettings");
  tap(l, "KeyBindings");
  tap(l, "BindJump");
  tap(l, "BindingsBack");
  EXPECT_TRUE(shown_named(l, "SettingsPage"));
  key(l, engine::Key::Escape);
  ASSERT_TRUE(named(l.scene(), "Resume")->active_in_hierarchy());
  key(l, engine::Key::Down);  // shows the focus on RESUME
  key(l, engine::Key::Return);
  EXPECT_FALSE(overlay_shown(l)) << "Enter pressed RESUME";
  EXPECT_EQ(l.t.prefs.read_int("BindJump"), 0);
}

TEST(Pause, TheStoredFieldOfViewIsReadWhenTheLevelStarts) {
  game::reset_statics();
  test::Level l(0);
  l.t.prefs.write_int("FieldOfView", 81);
  // The level reads the setting when it starts, so it is loaded again after the write. The stored
  // 81 then gives a defaultFov of 81 / 1.5 = 54.
  l.t.engine.load_scene(game::kLevelSceneIndex);
  l.frames(2);
  EXPECT_FLOAT_EQ(l.weapon().defaultFov, 81.0f / 1.5f);
}

// What the play screen shows and the canvas over it, as the player sees it.
bool hud_shown(test::Level& l, const char* part) {
  const engine::Object* o = l.scene().find_object(part);
  return o != nullptr && o->active_in_hierarchy();
}

// The pause and its pages print over nothing of the play: the HP bar, the wave boxes, the
// minimap and the buttons are gone under them and come back as they were.
TEST(Pause, TheHudHidesUnderThePauseAndItsPagesAndComesBackAsItWas) {
  test::Level l(0);
  l.frames(5);
  const char* parts[] = {"PowerPanel", "WaveCounter", "WeaponPanel", "Fire", "Minimap", "Pause"};
  for (const char* part : parts) ASSERT_TRUE(hud_shown(l, part)) << part;
  ASSERT_FALSE(hud_shown(l, "WaveText"));
  key(l, engine::Key::Escape);
  for (const char* part : parts) EXPECT_FALSE(hud_shown(l, part)) << "under the pause: " << part;
  tap(l, "PauseSettings");
  ASSERT_TRUE(shown_named(l, "SettingsPage"));
  for (const char* part : parts) EXPECT_FALSE(hud_shown(l, part)) << "under the settings: " << part;
  tap(l, "KeyBindings");
  ASSERT_TRUE(shown_named(l, "KeyBindingsPage"));
  for (const char* part : parts) EXPECT_FALSE(hud_shown(l, part)) << "under the key bindings: " << part;
  key(l, engine::Key::Escape);
  key(l, engine::Key::Escape);
  key(l, engine::Key::Escape);
  ASSERT_FALSE(overlay_shown(l));
  for (const char* part : parts) EXPECT_TRUE(hud_shown(l, part)) << "after the pause: " << part;
  EXPECT_FALSE(hud_shown(l, "WaveText")) << "what was hidden stays hidden";
}

// A finger down and up at `fraction` of the way along the shown slider with this name.
void set_slider(test::Level& l, const std::string& name, float fraction) {
  const engine::Object* o = l.scene().find_object(name);
  ASSERT_NE(o, nullptr) << name;
  const auto* rt = o->get<engine::RectTransform>();
  const engine::Rect r = rt->rect();
  const glm::vec2 at = glm::vec2(r.min.x + r.size().x * fraction, r.center().y) * rt->canvas()->scale();
  l.t.input.touch_down(4, at);
  l.frames(1);
  l.t.input.touch_up(4, at);
  l.frames(1);
}

// The yaw a drag of 100 pixels to the right on the look pad turns.
float drag_turn(test::Level& l) {
  const auto& look = *l.scene().find_first<touch::FirstPersonLook>();
  const float before = look.yaw_degrees();
  const glm::vec2 at(900, 300);
  l.t.input.touch_down(6, at);
  l.frames(1);
  l.t.input.touch_move(6, at + glm::vec2(100, 0));
  l.frames(1);
  l.t.input.touch_up(6, at + glm::vec2(100, 0));
  l.frames(1);
  return look.yaw_degrees() - before;
}

// Changed over a paused level, the look and the view are what the player has the moment the
// pause closes, not from the next level on.
TEST(Pause, LookAndViewSettingsChangedFromThePauseApplyAtOnce) {
  test::Level l(0);
  l.frames(5);
  const float turn_before = drag_turn(l);
  ASSERT_GT(turn_before, 1.0f);
  const touch::LookPad& pad = *l.scene().find_first<touch::LookPad>();
  ASSERT_FALSE(pad.invert_y);
  const float scoped_before = pad.scoped_factor;

  key(l, engine::Key::Escape);
  tap(l, "PauseSettings");
  set_slider(l, "LookSlider", 0.999f);  // 300 %
  ASSERT_EQ(l.t.prefs.read_int("LookSensitivity"), 300);
  set_slider(l, "AimSlider", 0.0f);  // 10 %
  ASSERT_EQ(l.t.prefs.read_int("ScopedLookSensitivity"), 10);
  tap(l, "InvertToggle");
  ASSERT_EQ(l.t.prefs.read_int("InvertY"), 1);
  set_slider(l, "FovSlider", 0.999f);  // 90 degrees
  ASSERT_EQ(l.t.prefs.read_int("FieldOfView"), 90);
  EXPECT_TRUE(pad.invert_y) << "at once, still paused";
  EXPECT_FLOAT_EQ(pad.scoped_factor, 0.10f);
  EXPECT_NE(pad.scoped_factor, scoped_before);
  EXPECT_FLOAT_EQ(l.gun().defaultFov, 60.0f);
  EXPECT_FLOAT_EQ(l.gun().gunCamera.get()->field_of_view, 60.0f) << "the gun camera sees it while paused";

  key(l, engine::Key::Escape);
  key(l, engine::Key::Escape);
  ASSERT_FALSE(overlay_shown(l));
  l.frames(1);
  const engine::Camera* main = nullptr;
  for (engine::Camera* c : l.scene().find_all<engine::Camera>()) {
    if (c->main) main = c;
  }
  ASSERT_NE(main, nullptr);
  EXPECT_FLOAT_EQ(main->field_of_view, 90.0f);
  EXPECT_NEAR(drag_turn(l), turn_before * 3.0f, 1e-3f) << "three times the turn for the same drag";

  // Changed again, it is the stored share of the pad's own sensitivity, not of the last one.
  key(l, engine::Key::Escape);
  tap(l, "PauseSettings");
  set_slider(l, "LookSlider", 80.0f / 280.0f);  // 100 %
  ASSERT_EQ(l.t.prefs.read_int("LookSensitivity"), 100);
  key(l, engine::Key::Escape);
  key(l, engine::Key::Escape);
  EXPECT_NEAR(drag_turn(l), turn_before, 1e-3f);
}

}  // namespace
