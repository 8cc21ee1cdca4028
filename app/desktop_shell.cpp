#include "desktop_shell.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"

namespace app {
namespace {

engine::Key key_from_scancode(SDL_Scancode code) {
  using engine::Key;
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: return Key::Count;
  }
}

engine::PointerButton pointer_button_from_sdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return engine::PointerButton::Left;
    case SDL_BUTTON_RIGHT: return engine::PointerButton::Right;
    case SDL_BUTTON_MIDDLE: return engine::PointerButton::Middle;
    default: return engine::PointerButton::Count;
  }
}

}  // namespace

struct DesktopShell::SdlVideo {
  SdlVideo() = default;
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

struct DesktopShell::GlContext {
  explicit GlContext(SDL_GLContext c) : context(c) {}
  ~GlContext() { SDL_GL_DeleteContext(context); }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  SDL_GLContext context;
};

void DesktopShell::WindowCloser::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

DesktopShell::DesktopShell() = default;

DesktopShell::~DesktopShell() {
  context_.reset();  // the context before its window, the window before SDL's video
  window_.reset();
  video_.reset();
}

engine::Status DesktopShell::open(const std::string& title) {
  const std::string no_display = "no display is available";
  const std::string advice = "; run with --headless --frames N to play without one";
  const bool driver_chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driver_chosen && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    return engine::Error{no_display + " (neither DISPLAY nor WAYLAND_DISPLAY is set)" + advice};
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return engine::Error{no_display + " (" + SDL_GetError() + ")" + advice};
  }
  video_ = std::make_unique<SdlVideo>();
  // SDL falls back to drivers that show nothing; a window there would play unseen forever.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    return engine::Error{no_display + " (SDL found only its '" + driver + "' video driver)" + advice};
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE));
  if (!window_) return engine::Error{std::string("cannot open a window: ") + SDL_GetError()};
  SDL_GLContext context = SDL_GL_CreateContext(window_.get());
  if (context == nullptr) return engine::Error{std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError()};
  context_ = std::make_unique<GlContext>(context);
  SDL_GL_SetSwapInterval(1);
  return engine::Ok{};
}

void DesktopShell::run(engine::Engine& engine, engine::Input& input, engine::Platform& platform) {
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  while (running && !platform.quit_requested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT: running = false; break;
        case SDL_KEYDOWN:
          if (event.key.repeat == 0) input.key_down(key_from_scancode(event.key.keysym.scancode));
          break;
        case SDL_KEYUP: input.key_up(key_from_scancode(event.key.keysym.scancode)); break;
        case SDL_MOUSEMOTION:
          input.pointer_move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
          break;
        case SDL_MOUSEBUTTONDOWN: input.pointer_button(pointer_button_from_sdl(event.button.button), true); break;
        case SDL_MOUSEBUTTONUP: input.pointer_button(pointer_button_from_sdl(event.button.button), false); break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.release_all();
          break;
        default: break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    double frame_seconds = static_cast<double>(now - last) / frequency;
    last = now;
    if (frame_seconds > kMaxFrameSeconds) frame_seconds = kMaxFrameSeconds;

    input.begin_frame();
    engine.run_frame(frame_seconds);

    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_.get(), &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window_.get());
  }
}

}  // namespace app
