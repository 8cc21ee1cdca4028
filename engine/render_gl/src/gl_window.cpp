/*
 * Opens an SDL window with an OpenGL context and reports its size in pixels. open() goes through
 * video start, driver check, context attributes, window and context in that order, recording each
 * step in the object. The destructor undoes just the recorded steps, so an early error return
 * cleans up by dropping the unique_ptr.
 */
#include "engine/render_gl/gl_window.hpp"

#include <SDL.h>

#include "engine/core/startup_timings.hpp"
#include "gl.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace engine {

Result<std::unique_ptr<GlWindow>> GlWindow::open(const std::string& title, int width, int height, Mode mode) {
  const startup::Timed timed("window and context");
  std::unique_ptr<GlWindow> w(new GlWindow());
  // SDL reads this hint when video starts, so it has to be set before the next line.
  if (mode == Mode::offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("cannot start the video: ") + SDL_GetError()};
  w->video_started_ = true;
  // SDL can start successfully on a driver that shows nothing; a mode meant to be seen reports
  // that as an error.
  if (mode != Mode::offscreen) {
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
      return Error{"no display is available (SDL found only its '" + driver + "' video driver)"};
    }
  }
#if defined(__EMSCRIPTEN__)
  // WebGL2 is GLES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // The attributes shape the window's pixel format as well as the context, so they precede
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (mode != Mode::offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (mode == Mode::fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (w->window_ == nullptr) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  w->fullscreen_ = mode == Mode::fullscreen;
  // SDL also makes the new context current on this thread.
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr)
    return Error{std::string("cannot create an OpenGL context (") + gl::kContextNeeded + "): " + SDL_GetError()};
  return w;
}

GlWindow::~GlWindow() {
  // Reverse order of creation: the context belongs to the window, and the window to the video
  // subsystem.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// The pixels drawn into. A page's canvas has the size the shell gives it (the screen's pixels
// times the quality's resolution), which SDL does not know: SDL keeps the size it last set.
void drawable_size(SDL_Window* window, int& w, int& h) {
#if defined(__EMSCRIPTEN__)
  (void)window;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
  // On a high-DPI screen this exceeds the window size: 800 x 600 at a factor of 2 gives 1600 x
  // 1200.
  SDL_GL_GetDrawableSize(window, &w, &h);
#endif
}

}  // namespace

int GlWindow::width() const {
  int w = 0;
  int h = 0;
  drawable_size(window_, w, h);
  return w;
}

int GlWindow::height() const {
  int w = 0;
  int h = 0;
  drawable_size(window_, w, h);
  return h;
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::set_fullscreen(bool on) {
  // SDL returns 0 on success; after a failure fullscreen_ keeps the old state.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

// Applies to the current context: 0 swaps at once, 1 waits for the vertical retrace.
void GlWindow::set_swap_interval(int interval) { SDL_GL_SetSwapInterval(interval); }

}  // namespace engine
