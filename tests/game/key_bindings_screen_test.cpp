// The key bindings page of the settings screen, on the real menu scene, frame by frame: an
// action is picked (touch, mouse, the keys) and takes the next key or mouse button; a key
// another action had is swapped, with a message; the shell's keys are refused; Escape, the
// pad's B and CANCEL change nothing; RESET TO DEFAULTS; the store keeps the choice across a
// new open; and a page that is left while it waits gives the keys back to the menu.
// Also the settings screen's graphics quality control.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_prefs.hpp"
#include "engine/render/quality.hpp"
#include "game/KeyBindings.hpp"
#include "game/KeyboardFocus.hpp"
#include "menu_fixture.hpp"
#include "scratch_folder.hpp"

namespace {

using engine::Key;
using engine::PointerButton;
using game::Action;
using game::Binding;
using game::KeyBindings;
using test::Menu;

// A key as the desktop shell gives it: by its place, then as the key itself.
void press(Menu& m, Key k) {
  m.input.pressed_by_position(k);
  m.input.key_down(k);
  m.frames(1);
  m.input.key_up(k);
  m.frames(1);
}

void click(Menu& m, PointerButton b) {
  m.input.pressed_by_position(b);
  m.input.pointer_button(b, true);
  m.frames(1);
  m.input.pointer_button(b, false);
  m.frames(1);
}

engine::Object& page(Menu& m) { return *m.engine.scene()->find_object("KeyBindingsPage"); }
bool page_shown(Menu& m) { return page(m).active_in_hierarchy(); }
std::string message(Menu& m) { return page(m).find_child("Message/Label")->get<engine::Text>()->text; }
std::string key_shown(Menu& m, Action a) {
  return page(m).find_child(std::string(game::info(a).store_key) + "/Key/Label")->get<engine::Text>()->text;
}
bool waiting(Menu& m) { return page(m).find_child("BindingsCancel")->active_self(); }
glm::vec2 centre_px(Menu& m, const std::string& name) {
  const auto* rt = page(m).find_child(name)->get<engine::RectTransform>();
  return rt->rect().center() * rt->canvas()->scale();
}
std::string prompt_for(Action a) {
  return std::string("PRESS A KEY OR MOUSE BUTTON FOR ") + game::info(a).label + "  (ESC: CANCEL)";
}
Binding stored(Menu& m, Action a) { return KeyBindings::load(m.prefs).get(a); }

std::string focused_name(Menu& m) {
  const auto* f = m.engine.scene()->find_object("Canvas")->get<game::KeyboardFocus>();
  return f != nullptr && f->focused() != nullptr ? f->focused()->name() : "";
}

void open_bindings(Menu& m) {
  m.frames(1);
  m.tap("Settings");
  m.tap("KeyBindings");
  ASSERT_TRUE(page_shown(m));
}

TEST(KeyBindingsScreen, ListsEveryActionAndBindsThePickedOneToTheNextKey) {
  Menu m;
  open_bindings(m);
  EXPECT_FALSE(m.engine.scene()->find_object("SettingsPage")->active_self()) << "one page at a time";
  for (const game::ActionInfo& a : game::actions()) {
    EXPECT_EQ(key_shown(m, a.action), game::binding_name(a.game_input)) << a.label;
  }
  EXPECT_FALSE(waiting(m));
  m.tap("BindJump");
  EXPECT_TRUE(waiting(m));
  EXPECT_EQ(message(m), prompt_for(Action::jump));
  EXPECT_EQ(key_shown(m, Action::jump), "PRESS A KEY");
  m.frames(10);
  EXPECT_EQ(stored(m, Action::jump), Binding::of(Key::Space)) << "nothing changes until a key comes";
  press(m, Key::K);
  EXPECT_FALSE(waiting(m));
  EXPECT_EQ(m.prefs.read_int("BindJump"), game::stored_value(Binding::of(Key::K)));
  EXPECT_EQ(key_shown(m, Action::jump), "K");
  EXPECT_EQ(message(m), "JUMP: K");
  press(m, Key::L);
  EXPECT_EQ(stored(m, Action::jump), Binding::of(Key::K)) << "one key a pick";
}

TEST(KeyBindingsScreen, AKeyAnotherActionHadIsSwappedAndTheMessageSaysSo) {
  Menu m;
  open_bindings(m);
  m.tap("BindJump");
  press(m, Key::LeftShift);
  EXPECT_EQ(stored(m, Action::jump), Binding::of(Key::LeftShift));
  EXPECT_EQ(stored(m, Action::run), Binding::of(Key::Space));
  EXPECT_EQ(key_shown(m, Action::run), "Space");
  EXPECT_EQ(message(m), "JUMP: Left Shift. RUN had it and now has Space");
  // Nobody may take the pause's Escape: the action that gives the pause its key is left without.
  m.tap("BindPause");
  press(m, Key::Space);
  EXPECT_EQ(stored(m, Action::pause), Binding::of(Key::Space));
  EXPECT_FALSE(stored(m, Action::run).bound());
  EXPECT_EQ(key_shown(m, Action::run), "-");
  EXPECT_EQ(message(m), "PAUSE: Space. RUN had it and now has no key");
}

TEST(KeyBindingsScreen, TheShellsKeysAreRefusedWithAReasonAndTheWaitGoesOn) {
  struct Case {
    Key key;
    const char* message;
  };
  const Case cases[] = {{Key::Tab, "Tab is kept for capturing and freeing the mouse: choose another"},
                        {Key::F3, "F3 is kept for the frame-rate counter: choose another"},
                        {Key::F11, "F11 is kept for fullscreen: choose another"},
                        {Key::F12, "F12 is kept for screenshots: choose another"}};
  Menu m;
  open_bindings(m);
  m.tap("BindKnife");
  for (const Case& c : cases) {
    press(m, c.key);
    EXPECT_EQ(message(m), c.message);
    EXPECT_TRUE(waiting(m)) << c.message;
    EXPECT_EQ(m.prefs.read_int("BindKnife"), 0) << c.message;
    EXPECT_TRUE(page_shown(m)) << "Tab moves no focus and leaves nothing";
  }
  press(m, Key::V);
  EXPECT_EQ(stored(m, Action::knife), Binding::of(Key::V));
}

TEST(KeyBindingsScreen, EscapeThePadsBAndCancelStopTheWaitWithNothingChanged) {
  struct Case {
    const char* way;
    void (*stop)(Menu&);
  };
  const Case cases[] = {
      {"Escape", [](Menu& m) { press(m, Key::Escape); }},
      {"the pad's B",
       [](Menu& m) {
         m.input.pad_button(engine::PadButton::B, true);
         m.frames(1);
         m.input.pad_button(engine::PadButton::B, false);
         m.frames(1);
       }},
      {"a tap on CANCEL", [](Menu& m) { m.tap("BindingsCancel"); }},
      {"a click on CANCEL",
       [](Menu& m) {
         m.input.pointer_move(centre_px(m, "BindingsCancel"));
         click(m, PointerButton::Left);
       }},
  };
  for (const Case& c : cases) {
    Menu m;
    open_bindings(m);
    m.tap("BindFire");
    ASSERT_TRUE(waiting(m)) << c.way;
    c.stop(m);
    EXPECT_FALSE(waiting(m)) << c.way;
    EXPECT_EQ(message(m), "NOTHING CHANGED") << c.way;
    EXPECT_EQ(stored(m, Action::fire), Binding::of(PointerButton::Left)) << c.way;
    EXPECT_TRUE(page_shown(m)) << c.way << " stops the wait only";
    for (const game::ActionInfo& a : game::actions()) EXPECT_EQ(m.prefs.read_int(a.store_key), 0) << c.way;
    // Then Escape leaves the page, and the settings screen after it.
    press(m, Key::Escape);
    EXPECT_FALSE(page_shown(m)) << c.way;
    EXPECT_EQ(m.shown_screen(), game::kSettingsScreen) << c.way;
    press(m, Key::Escape);
    EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen) << c.way;
  }
}

TEST(KeyBindingsScreen, MouseButtonsBindAndTheBindingClickPicksNothingElse) {
  Menu m;
  open_bindings(m);
  m.tap("BindAim");
  click(m, PointerButton::Middle);
  EXPECT_EQ(stored(m, Action::aim), Binding::of(PointerButton::Middle));
  EXPECT_EQ(key_shown(m, Action::aim), "Mouse Middle");
  // The left button over another action binds it; its release does not pick that action.
  m.tap("BindJump");
  m.input.pointer_move(centre_px(m, "BindKnife"));
  click(m, PointerButton::Left);
  EXPECT_EQ(stored(m, Action::jump), Binding::of(PointerButton::Left));
  EXPECT_EQ(stored(m, Action::fire), Binding::of(Key::Space)) << "fire took jump's old key";
  EXPECT_FALSE(waiting(m));
  // A later click picks as usual.
  click(m, PointerButton::Left);
  EXPECT_TRUE(waiting(m));
  EXPECT_EQ(message(m), prompt_for(Action::knife));
}

TEST(KeyBindingsScreen, TheKeysAlonePickAnActionAndTheEnterThatPickedItBindsNothing) {
  Menu m;
  open_bindings(m);
  press(m, Key::Down);  // shows the focus
  for (int i = 0; i < 20 && focused_name(m) != "BindReload"; ++i) press(m, Key::Tab);
  ASSERT_EQ(focused_name(m), "BindReload");
  press(m, Key::Return);
  EXPECT_TRUE(waiting(m));
  m.frames(5);
  EXPECT_TRUE(waiting(m)) << "the Enter that picked the action is not its key";
  // While it waits, the keys are the page's: the arrows bind, they move no focus.
  press(m, Key::Up);
  EXPECT_EQ(stored(m, Action::reload), Binding::of(Key::Up));
  EXPECT_EQ(focused_name(m), "BindReload");
  EXPECT_FALSE(waiting(m));
  // Enter as the new key presses nothing on its way: the wait ends, no new one starts.
  press(m, Key::Return);
  ASSERT_TRUE(waiting(m));
  press(m, Key::Return);
  EXPECT_EQ(stored(m, Action::reload), Binding::of(Key::Return));
  EXPECT_FALSE(waiting(m));
  // The pad's A picks as Enter does.
  m.input.pad_button(engine::PadButton::A, true);
  m.frames(1);
  m.input.pad_button(engine::PadButton::A, false);
  m.frames(1);
  EXPECT_TRUE(waiting(m));
}

// A key as the desktop shell gives it under the stored bindings: by its place, then as the
// default key of the action bound to it.
void press_through_bindings(Menu& m, Key k) {
  m.input.pressed_by_position(k);
  const auto to = KeyBindings::load(m.prefs).translate(Binding::of(k));
  if (to && to->key != Key::Count) m.input.key_down(to->key);
  m.frames(1);
  if (to && to->key != Key::Count) m.input.key_up(to->key);
  m.frames(1);
}

// The arrows and Enter bound to actions of the play still work the menus: the page stays
// usable with the keys alone whatever the player bound.
TEST(KeyBindingsScreen, ArrowsAndEnterBoundToActionsStillMoveAndPressTheFocus) {
  Menu m;
  open_bindings(m);
  m.tap("BindForward");
  press(m, Key::Up);
  m.tap("BindJump");
  press(m, Key::Return);
  m.tap("BindBack");
  press(m, Key::Down);
  ASSERT_EQ(stored(m, Action::forward), Binding::of(Key::Up));
  press_through_bindings(m, Key::Down);  // shows the focus
  for (int i = 0; i < 20 && focused_name(m) != "BindPause"; ++i) press_through_bindings(m, Key::Tab);
  ASSERT_EQ(focused_name(m), "BindPause");
  press_through_bindings(m, Key::Up);
  EXPECT_EQ(focused_name(m), "BindRun");
  press_through_bindings(m, Key::Down);
  EXPECT_EQ(focused_name(m), "BindPause");
  press_through_bindings(m, Key::Return);
  EXPECT_TRUE(waiting(m));
  EXPECT_EQ(message(m), prompt_for(Action::pause));
}

TEST(KeyBindingsScreen, ResetToDefaultsPutsEveryActionBackAndClearsTheStore) {
  Menu m;
  open_bindings(m);
  m.tap("BindForward");
  press(m, Key::Up);
  m.tap("BindFire");
  press(m, Key::LeftControl);
  m.tap("BindGrenade");  // a wait under way ends with the reset
  m.tap("BindingsReset");
  EXPECT_FALSE(waiting(m));
  EXPECT_EQ(message(m), "EVERY ACTION IS BACK ON ITS DEFAULT KEY");
  for (const game::ActionInfo& a : game::actions()) {
    EXPECT_EQ(m.prefs.read_int(a.store_key), 0) << a.label;
    EXPECT_EQ(key_shown(m, a.action), game::binding_name(a.game_input)) << a.label;
  }
}

TEST(KeyBindingsScreen, AChoiceIsStoredAndComesBackWhenTheStoreOpensAgain) {
  const auto dir = test::fresh_folder("bindings");
  const auto file = dir / engine::SqlitePrefs::kFileName;
  {
    auto store = engine::SqlitePrefs::open(file);
    ASSERT_TRUE(store) << store.error().message;
    Menu m(store.value().get());
    open_bindings(m);
    m.tap("BindJump");
    press(m, Key::LeftShift);
  }
  {
    auto store = engine::SqlitePrefs::open(file);
    ASSERT_TRUE(store) << store.error().message;
    EXPECT_EQ(KeyBindings::load(*store.value()).get(Action::jump), Binding::of(Key::LeftShift));
    EXPECT_EQ(KeyBindings::load(*store.value()).get(Action::run), Binding::of(Key::Space));
    Menu m(store.value().get());
    open_bindings(m);
    EXPECT_EQ(key_shown(m, Action::jump), "Left Shift");
    EXPECT_EQ(key_shown(m, Action::run), "Space");
  }
  std::filesystem::remove_all(dir);
}

// The trap: a page hidden while it waits must give the keys back. Left by a tap on BACK (a
// finger binds nothing), or by the menu changing screens under it.
TEST(KeyBindingsScreen, APageLeftWhileItWaitsGivesTheKeysBackToTheMenu) {
  {
    Menu m;
    open_bindings(m);
    m.tap("BindJump");
    ASSERT_TRUE(waiting(m));
    m.tap("BindingsBack");
    EXPECT_FALSE(page_shown(m));
    EXPECT_EQ(m.shown_screen(), game::kSettingsScreen);
    press(m, Key::Down);  // shows the focus on the settings page
    press(m, Key::Down);
    EXPECT_NE(focused_name(m), "");
    EXPECT_EQ(m.prefs.read_int("BindJump"), 0) << "the arrows bound nothing";
    press(m, Key::Escape);
    EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
    // And the page comes back without the old wait.
    m.tap("Settings");
    m.tap("KeyBindings");
    EXPECT_FALSE(waiting(m));
  }
  {
    Menu m;
    open_bindings(m);
    m.tap("BindJump");
    m.menu().ScreenChange(menucode::kHomeScreen);
    m.frames(1);
    press(m, Key::Down);
    EXPECT_EQ(focused_name(m), "Play");
    press(m, Key::Return);
    EXPECT_EQ(m.shown_screen(), menucode::kLevelListScreen);
    press(m, Key::Escape);
    EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
    EXPECT_EQ(m.prefs.read_int("BindJump"), 0);
  }
}

TEST(KeyBindingsScreen, TheButtonIsTheDesktopsOnly) {
  for (const auto kind : {engine::PlatformKind::android, engine::PlatformKind::ios}) {
    Menu m;
    m.platform.set_kind(kind);
    m.frames(1);
    m.tap("Settings");
    EXPECT_FALSE(m.engine.scene()->find_object("KeyBindings")->active_self());
  }
}

TEST(MenuSettings, TheGraphicsQualityCyclesAndIsStoredAtOnce) {
  struct Case {
    int stored_before;
    const char* shown_before;
    int stored_after;
    const char* shown_after;
  };
  const Case cases[] = {{0, "AUTO", 1, "LOW"}, {1, "LOW", 2, "MEDIUM"}, {2, "MEDIUM", 3, "HIGH"},
                        {3, "HIGH", 1, "LOW"}, {9, "AUTO", 1, "LOW"},   {-2, "AUTO", 1, "LOW"}};
  for (const Case& c : cases) {
    Menu m;
    if (c.stored_before != 0) m.prefs.write_int(engine::kGraphicsQualityKey, c.stored_before);
    m.frames(1);
    m.tap("Settings");
    auto shown = [&] {  // the value's label, over the button's own (empty) one
      const engine::Object& toggle = *m.engine.scene()->find_object("QualityToggle");
      return toggle.child(toggle.child_count() - 1).get<engine::Text>()->text;
    };
    EXPECT_EQ(shown(), c.shown_before) << c.stored_before;
    m.tap("QualityToggle");
    EXPECT_EQ(m.prefs.read_int(engine::kGraphicsQualityKey), c.stored_after) << c.stored_before;
    EXPECT_EQ(shown(), c.shown_after) << c.stored_before;
  }
}

}  // namespace
