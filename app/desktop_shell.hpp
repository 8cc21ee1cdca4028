#pragma once
// The desktop shell: a window with an OpenGL context (or an offscreen one for screenshots),
// the keyboard and mouse fed to the engine's input, the renderer, and the main loop with real
// frame times. One pass of the loop is step(), which never blocks, so that a browser's
// main-loop callback can run it too; run() is the desktop's loop around it.
//
// Keys of the shell itself: F11 fullscreen (remembered in the store), F3 the FPS counter, F12
// a screenshot into the data folder. The game asks for the mouse (Input::set_pointer_locked:
// a click in the play area or Tab) and the shell captures it; when the window loses focus (or
// the app goes to the background) the game pauses, the sound stops and the mouse is let go.
// Keys and mouse buttons reach the game through the player's bindings (game/KeyBindings.hpp);
// game controllers come and go while the game runs (app/gamepads.hpp). The window resizes
// freely; positions are in drawable pixels, which a high-DPI screen has more of than points.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

#include "engine/core/result.hpp"
#include "game/StoredSettings.hpp"
#include "engine/input/input.hpp"
#include "file_access.hpp"

union SDL_Event;

namespace engine {
class Engine;
class FrameDriver;
class GlWindow;
class Input;
class Mixer;
class Platform;
class PrefsStore;
class Renderer;
class SdlAudioDevice;
}  // namespace engine

namespace app {

class Gamepads;
class ScriptRecorder;

// The store key of the window's fullscreen choice (1: fullscreen), which F11 and the settings
// screen write and the next start reads.
inline constexpr const char* kFullscreenKey = game::settings::kFullscreen;

struct ShellSettings {
  std::string title;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  int fps_cap = 60;
  std::filesystem::path screenshot_dir;  // where F12 writes
  KeptFiles kept;                        // what an F12 shot must never land on
  bool offscreen = false;                // tests: an offscreen window, which needs no display
};

class DesktopShell {
 public:
  // Longest frame time fed to the engine, so that a stall (a dragged window, a debugger)
  // does not turn into a burst of physics steps. [Units: s]
  static constexpr double kMaxFrameSeconds = 0.25;

  DesktopShell();
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  // What the shell plays; each must outlive the play. `audio` (optional) is paused with the
  // game; `recorder` (optional) writes the play as a script.
  struct Play {
    engine::FrameDriver& driver;
    engine::Input& input;
    engine::Platform& platform;
    engine::SdlAudioDevice* audio = nullptr;
    ScriptRecorder* recorder = nullptr;
    // Called once, when the first frame has been presented (--timings prints then).
    std::function<void()> first_frame_presented = {};
  };
  enum class Pass { stepped, paused, done };

  // Opens the window. Fails with a clear message when there is no display.
  engine::Status open(const ShellSettings& settings);
  // Plays until the window is closed or the game quits: step(), then a sleep for the frame
  // cap (or, while paused, until an event comes).
  void run(const Play& play);

  // Starts a play: the renderer becomes the engine's render callback.
  void begin(const Play& play);
  // One pass of the main loop: the window's events, then one frame with the real time since
  // the last one, unless the game is paused. Never blocks.
  Pass step();
  // Ends the play: the mouse is let go and the render callback removed.
  void end();
  // The app goes to the background (a phone's app switch, a hidden page) or comes back: the
  // game pauses as on focus loss, the sound stops, and back in a level the pause panel shows.
  void to_background(bool on);

  // The frame-rate cap of the current scene: the menus hold 30 frames a second at most (a
  // phone must not get hot in a menu), a level the player's choice.
  int frame_cap() const;

 private:
  void handle(const SDL_Event& event);
  void pause(bool on);
  void sync_pointer_lock();
  void after_frame(double frame_seconds);
  void record(const std::string& action);
  void key_event(engine::Key pressed, bool down);
  void mouse_button_event(engine::PointerButton pressed, bool down);
  void give(int source, engine::Key key, engine::PointerButton mouse, bool down);
  void set_fullscreen(bool on);
  void apply_stored_quality();
  glm::vec2 to_drawable(int x, int y) const;
  void fit_canvas();
  void pace_browser_frames();
  void notice(const std::string& text);

  ShellSettings settings_;
  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<Play> play_;  // while a play runs
  std::uint64_t last_counter_ = 0;
  bool running_ = false;
  bool paused_ = false;
  bool relative_mouse_ = false;
  bool show_fps_ = false;
  bool screenshot_requested_ = false;
  bool presented_ = false;  // the first frame has been shown
  double fps_window_seconds_ = 0.0;
  int fps_window_frames_ = 0;
  std::unique_ptr<Gamepads> pads_;
  // What each physical key and mouse button gave the game when it went down, so that it lets
  // go of the same thing whatever the bindings became meanwhile (Key::Count / Count: nothing).
  struct Given {
    engine::Key key = engine::Key::Count;
    engine::PointerButton mouse = engine::PointerButton::Count;
  };
  Given given_[static_cast<int>(engine::Key::Count) + static_cast<int>(engine::PointerButton::Count)];
  int stored_fullscreen_ = -1;      // the store's choice as last applied
  int browser_frame_interval_ = 0;  // display refreshes per frame in a page, as last asked for
  std::string fps_text_;
  std::string notice_text_;
  double notice_left_ = 0.0;  // [Units: s]
};

// Steps `frames` frames of 1/60 s through `driver` offscreen at `width` x `height` and writes
// the last one to `file` as PNG.
engine::Status render_screenshot(engine::FrameDriver& driver, int frames, int width, int height, const std::string& file);

// What an offscreen run writes: the frames named in `at` (1 is the first frame stepped) to
// `file` with the frame number before its extension ("shot.png": "shot-0120.png"), or, with
// `at` empty, the last frame to `file` itself. `before_frame` (optional) runs before each
// step and may end the run early by returning false; the last frame stepped is then written
// too when `at` is empty.
struct ScreenshotRun {
  int frames = 1;
  int width = 1280;
  int height = 720;
  std::string file;
  std::vector<int> at;
  std::function<bool()> before_frame;
  // Called once, when the first frame drawn is finished, before it is written.
  std::function<void()> first_frame_rendered = {};
};
engine::Status render_screenshots(engine::FrameDriver& driver, const ScreenshotRun& run);
// A position in window points as drawable pixels: a high-DPI screen has more pixels than points.
glm::vec2 points_to_drawable(glm::vec2 at, glm::ivec2 window_points, glm::ivec2 drawable_pixels);
// Whether the window opens fullscreen: as the command line says, else as the store remembers.
bool starts_fullscreen(bool given, bool fullscreen_given, const engine::PrefsStore& store);
// The file a frame of --screenshot-at goes to.
std::string numbered_file(const std::string& file, int frame);

}  // namespace app
