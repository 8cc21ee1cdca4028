// The desktop shell between SDL's events and the game: keys through the player's bindings,
// the wheel, game controller events, a key held when the bindings change letting go of what
// it pressed, the app going to the background and the menus' frame cap. An offscreen window
// stands in for the real one.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "desktop_shell.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/KeyBindings.hpp"
#include "game/content/scenes.hpp"
#include "game/statics.hpp"
#include "scratch_folder.hpp"
#include "test_engine.hpp"

namespace {

using engine::Key;

void push_event(Uint32 type) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  // SDL copies the event into its queue, so a local variable is enough; the shell sees it at its
  // next step.
  SDL_PushEvent(&e);
}

// The first canvas that has a PauseOverlay decides the answer; with none, the pause counts as not
// shown.
bool pause_shown(engine::Scene& scene) {
  for (engine::Canvas* c : scene.find_all<engine::Canvas>()) {
    if (engine::Object* o = c->object().find_child("PauseOverlay")) return o->active_self();
  }
  return false;
}

// Only the scancode and the state are filled in, so the key is identified by its position on the
// keyboard, not by its letter.
void push_key(SDL_Scancode code, bool down) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// A desktop shell in a small offscreen window, playing the level scene. The engine is declared
// before the driver that is built on it, and the shell last, so destruction runs from the shell
// back to the engine.
struct Shell {
  test::TestEngine t;
  engine::FrameDriver driver{t.engine};
  app::DesktopShell shell;
  // One folder a test, inside the program's own.
  std::filesystem::path shots = test::scratch_path(std::string("shell-") +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Shell() {
    game::reset_statics();
    game::register_scenes(t.engine);
    t.engine.load_scene(game::kLevelSceneIndex);
    app::ShellSettings settings;
    settings.width = 320;
    settings.height = 180;
    settings.offscreen = true;
    // Clears what an interrupted run may have left, which would upset the count of screenshots.
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    settings.screenshot_dir = shots;
    auto opened = shell.open(settings);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
    shell.begin(app::DesktopShell::Play{driver, t.input, t.platform});
  }
  ~Shell() {
    // The shell stops playing first, while the driver, input and platform it was given still
    // exist.
    shell.end();
    std::filesystem::remove_all(shots);
    game::reset_statics();
  }
  void step() { shell.step(); }
};

TEST(DesktopShell, KeysReachTheGameThroughTheBindingsAndLetGoOfWhatTheyPressed) {
  Shell s;
  ASSERT_TRUE(game::rebind(s.t.prefs, game::Action::jump, game::Binding::of(Key::J)));
  push_key(SDL_SCANCODE_J, true);
  s.step();
  EXPECT_TRUE(s.t.input.held(Key::Space)) << "J is the jump now: the game reads Space";
  EXPECT_FALSE(s.t.input.held(Key::J));
  EXPECT_EQ(game::pressed_by_position(s.t.input), game::Binding::of(Key::J)) << "the settings screen sees the J itself";
  // The bindings change while J is held (the settings screen): J still lets go of Space.
  ASSERT_TRUE(game::reset_bindings(s.t.prefs));
  push_key(SDL_SCANCODE_J, false);
  s.step();
  // Translating the release by the new bindings would let go of J instead and leave Space held for
  // good, so what a key pressed has to be remembered from its press.
  EXPECT_FALSE(s.t.input.held(Key::Space));

  push_key(SDL_SCANCODE_SPACE, true);
  s.step();
  EXPECT_TRUE(s.t.input.held(Key::Space)) << "after the reset Space jumps again";
  push_key(SDL_SCANCODE_SPACE, false);
  // The release of Space is still queued when the binding changes, so it too is handled under
  // other bindings than its press. The step after it empties the queue before Space is pressed
  // again.
  ASSERT_TRUE(game::rebind(s.t.prefs, game::Action::jump, game::Binding::of(Key::J)));
  s.step();
  push_key(SDL_SCANCODE_SPACE, true);
  s.step();
  EXPECT_FALSE(s.t.input.held(Key::Space)) << "a default key whose action went elsewhere does nothing";
  push_key(SDL_SCANCODE_SPACE, false);
}

TEST(DesktopShell, TheWheelAndTheControllerEventsReachTheInput) {
  Shell s;
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  SDL_PushEvent(&e);
  // The event is a union reused for another type, so it is cleared first to keep the wheel's bytes
  // out of the button's fields.
  SDL_zero(e);
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  SDL_PushEvent(&e);
  SDL_zero(e);
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  // The largest value of SDL's signed 16-bit axis, a fully pulled trigger, which has to arrive as
  // 1.0.
  e.caxis.value = 32767;
  SDL_PushEvent(&e);
  s.step();
  EXPECT_FLOAT_EQ(s.t.input.wheel(), 1.0f);
  EXPECT_TRUE(s.t.input.pad_held(engine::PadButton::X));
  EXPECT_FLOAT_EQ(s.t.input.pad_axis(engine::PadAxis::LeftTrigger), 1.0f);
}

TEST(DesktopShell, F12WritesAScreenshotIntoTheDataFolder) {
  Shell s;
  push_key(SDL_SCANCODE_F12, true);
  // Press and release are both queued before the one step, so a tap shorter than a frame must
  // still take its picture.
  push_key(SDL_SCANCODE_F12, false);
  s.step();
  int pngs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(s.shots)) {
    // Adds 1 for each PNG whose name begins with the prefix; rfind with position 0 matches only at
    // the start.
    pngs += entry.path().extension() == ".png" && entry.path().filename().string().rfind("screenshot-", 0) == 0;
  }
  EXPECT_EQ(pngs, 1);
}

TEST(DesktopShell, AnAppInTheBackgroundStandsStillAndComesBackToTheLevelPaused) {
  Shell s;
  for (int i = 0; i < 3; ++i) s.step();
  // Shows that the panel is not up by itself, so its presence at the end comes from the trip to
  // the background.
  ASSERT_FALSE(pause_shown(*s.t.engine.scene()));
  push_event(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_EQ(s.shell.step(), app::DesktopShell::Pass::paused);
  const std::int64_t frames = s.t.engine.clock().frame_count();
  // No new event arrives before this step: the paused state has to last until the foreground
  // event.
  EXPECT_EQ(s.shell.step(), app::DesktopShell::Pass::paused);
  EXPECT_EQ(s.t.engine.clock().frame_count(), frames) << "no frame runs in the background";
  push_event(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_EQ(s.shell.step(), app::DesktopShell::Pass::stepped);
  EXPECT_TRUE(pause_shown(*s.t.engine.scene())) << "back, the player finds the pause panel";
  // The game has to stand still behind the panel, not just show it.
  EXPECT_DOUBLE_EQ(s.t.engine.clock().time_scale(), 0.0);
}

TEST(DesktopShell, ABackgroundInTheMenuDoesNotPauseTheNextLevel) {
  Shell s;
  s.t.engine.load_scene(game::kMenuSceneIndex);
  s.step();
  // Calls the shell directly instead of going through SDL's events. With no level to pause in the
  // menu, a request kept for later would surface in the level loaded below.
  s.shell.to_background(true);
  s.shell.to_background(false);
  s.step();
  s.t.engine.load_scene(game::kLevelSceneIndex);
  // Several frames give a leftover pause the chance to appear before the check.
  for (int i = 0; i < 3; ++i) s.step();
  EXPECT_FALSE(pause_shown(*s.t.engine.scene()));
}

TEST(DesktopShell, TheMenusHoldThirtyFramesASecondALevelThePlayersCap) {
  Shell s;
  s.step();
  // The fixture has loaded the level, so this is the cap with the player's settings untouched.
  EXPECT_EQ(s.shell.frame_cap(), 60);
  s.t.engine.load_scene(game::kMenuSceneIndex);
  // The cap is read after a step in the new scene, since the load alone need not have changed it.
  s.step();
  EXPECT_EQ(s.shell.frame_cap(), 30);
}

}  // namespace
