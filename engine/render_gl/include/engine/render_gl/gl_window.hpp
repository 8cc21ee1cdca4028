#pragma once
// A window with an OpenGL 3.3 core context (SDL2). Offscreen mode uses SDL's offscreen video
// driver, which renders through EGL with no display at all (screenshots in CI).

#include <memory>
#include <string>

#include "engine/core/result.hpp"

struct SDL_Window;

namespace engine {

class GlWindow {
 public:
  enum class Mode { windowed, fullscreen, offscreen };

  static Result<std::unique_ptr<GlWindow>> open(const std::string& title, int width, int height, Mode mode);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // The drawable size in pixels.
  int width() const;
  int height() const;
  void swap();
  // Desktop fullscreen on, or back to the window.
  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  SDL_Window* sdl_window() const { return window_; }
  // 1 for vertical sync, 0 for none.
  void set_swap_interval(int interval);

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool video_started_ = false;
};

}  // namespace engine
