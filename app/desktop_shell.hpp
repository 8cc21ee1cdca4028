#pragma once
// The desktop shell: an SDL2 window with an OpenGL 3.3 core context, the keyboard and mouse
// fed to the engine's input, and the main loop with real frame times.

#include <memory>
#include <string>

#include "engine/core/result.hpp"

struct SDL_Window;

namespace engine {
class Engine;
class Input;
class Platform;
}  // namespace engine

namespace app {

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
  engine::Status open(const std::string& title);
  // Plays until the window is closed or the game quits.
  void run(engine::Engine& engine, engine::Input& input, engine::Platform& platform);

 private:
  struct SdlVideo;
  struct WindowCloser {
    void operator()(SDL_Window* window) const;
  };
  struct GlContext;
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SDL_Window, WindowCloser> window_;
  std::unique_ptr<GlContext> context_;
};

}  // namespace app
