#pragma once
// The desktop shell: a window with an OpenGL context (or an offscreen one for screenshots),
// the keyboard and mouse fed to the engine's input, the renderer, and the main loop with real
// frame times. One pass of the loop is step(), which never blocks, so that a browser's
// main-loop callback can run it too; run() is the desktop's loop around it.
//
// Keys of the shell itself: F11 fullscreen, F3 the FPS counter, F12 a screenshot into the
// data folder. The game asks for the mouse (Input::set_pointer_locked, Tab on the play screen)
// and the shell captures it; when the window loses focus (or the app goes to the background)
// the game pauses, the sound stops and the mouse is let go.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/result.hpp"

union SDL_Event;

namespace engine {
class Engine;
class FrameDriver;
class GlWindow;
class Input;
class Mixer;
class Platform;
class Renderer;
class SdlAudioDevice;
}  // namespace engine

namespace app {

class ScriptRecorder;

struct ShellSettings {
  std::string title;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  int fps_cap = 60;
  std::filesystem::path screenshot_dir;  // where F12 writes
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

 private:
  void handle(const SDL_Event& event);
  void pause(bool on);
  void sync_pointer_lock();
  void after_frame(double frame_seconds);
  void record(const std::string& action);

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
  double fps_window_seconds_ = 0.0;
  int fps_window_frames_ = 0;
};

// Steps `frames` frames of 1/60 s through `driver` offscreen at `width` x `height` and writes
// the last one to `file` as PNG.
engine::Status render_screenshot(engine::FrameDriver& driver, int frames, int width, int height,
                                 const std::string& file);

}  // namespace app
