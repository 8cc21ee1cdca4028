#pragma once
// The desktop shell: a window with an OpenGL context (or an offscreen one for screenshots),
// the keyboard and mouse fed to the engine's input, the renderer, and the main loop with real
// frame times.
//
// Keys of the shell itself: F11 fullscreen, F3 the FPS counter, F12 a screenshot into the
// data folder, Tab captures or frees the mouse (captured, it turns the view). When the window
// loses focus (or the app goes to the background) the game pauses and the sound stops.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/result.hpp"

namespace engine {
class Engine;
class GlWindow;
class Input;
class Mixer;
class Platform;
class Renderer;
class SdlAudioDevice;
}  // namespace engine

namespace app {

class ScriptRecorder;
class TraceFile;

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

  // Opens the window. Fails with a clear message when there is no display.
  engine::Status open(const ShellSettings& settings);
  // Plays until the window is closed or the game quits.
  // `recorder` (optional) writes the play as a script; `trace` (optional) gets the events.
  void run(engine::Engine& engine, engine::Input& input, engine::Platform& platform, engine::SdlAudioDevice* audio,
           ScriptRecorder* recorder, TraceFile* trace, engine::Mixer& mixer);

 private:
  ShellSettings settings_;
  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
};

// Renders `frames` frames of 1/60 s offscreen at `width` x `height` and writes the last one
// to `file` as PNG.
engine::Status render_screenshot(engine::Engine& engine, engine::Input& input, int frames, int width, int height,
                                 const std::string& file);

}  // namespace app
