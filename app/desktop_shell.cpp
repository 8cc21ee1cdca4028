#include "desktop_shell.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/audio/sdl_audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "input_script.hpp"
#include "options.hpp"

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
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back action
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

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", std::localtime(&now));
  return text;
}

std::string xy(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }

std::string button_name(Uint8 b) {
  return b == SDL_BUTTON_RIGHT ? "right" : b == SDL_BUTTON_MIDDLE ? "middle" : "left";
}

}  // namespace

DesktopShell::DesktopShell() = default;

DesktopShell::~DesktopShell() {
  renderer_.reset();  // GL objects before their context
  window_.reset();
}

engine::Status DesktopShell::open(const ShellSettings& settings) {
  settings_ = settings;
  const std::string advice = "; run with --headless --frames N to play without one";
  const bool driver_chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driver_chosen && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    return engine::Error{"no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)" + advice};
  }
  auto window = engine::GlWindow::open(settings.title, settings.width, settings.height,
                                       settings.fullscreen ? engine::GlWindow::Mode::fullscreen
                                                           : engine::GlWindow::Mode::windowed);
  if (!window) return engine::Error{window.error().message + advice};
  window_ = std::move(window.value());
  window_->set_swap_interval(1);
  auto renderer = engine::Renderer::create();
  if (!renderer) return renderer.error();
  renderer_ = std::move(renderer.value());
  return engine::Ok{};
}

void DesktopShell::run(const Play& play) {
  begin(play);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const Uint64 began = SDL_GetPerformanceCounter();
    const Pass pass = step();
    if (pass == Pass::done) break;
    if (pass == Pass::paused) {
      SDL_WaitEventTimeout(nullptr, 100);  // nothing runs, nothing burns the battery
      continue;
    }
    // The cap keeps a phone (or a laptop) from rendering faster than it is shown.
    const double budget = 1.0 / settings_.fps_cap;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - began) / frequency;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  end();
}

void DesktopShell::begin(const Play& play) {
  play_ = std::make_unique<Play>(play);
  running_ = true;
  paused_ = false;
  last_counter_ = SDL_GetPerformanceCounter();
  // The player's graphics quality, else the device's default (low on a software rasteriser).
  renderer_->set_quality(engine::quality_from_stored(
      play_->driver.engine().prefs().read_int(engine::kGraphicsQualityKey), renderer_->default_quality()));
  play_->driver.engine().set_render_callback(
      [this](engine::Scene& scene) { renderer_->render(scene, window_->width(), window_->height()); });
}

void DesktopShell::end() {
  if (!play_) return;
  play_->driver.engine().set_render_callback({});
  if (relative_mouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
  relative_mouse_ = false;
  play_.reset();
}

DesktopShell::Pass DesktopShell::step() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  if (!running_ || play_->platform.quit_requested()) return Pass::done;
  if (paused_) return Pass::paused;
  const Uint64 now = SDL_GetPerformanceCounter();
  double frame_seconds = static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_counter_ = now;
  if (frame_seconds > kMaxFrameSeconds) frame_seconds = kMaxFrameSeconds;

  play_->driver.engine().set_screen_size(window_->width(), window_->height());
  play_->driver.step(frame_seconds);
  sync_pointer_lock();
  after_frame(frame_seconds);
  return Pass::stepped;
}

void DesktopShell::record(const std::string& action) {
  // Recorded actions carry the time of the frame they will be applied to.
  if (play_->recorder != nullptr) {
    play_->recorder->write(play_->driver.engine().clock().unscaled_time_seconds() + 1e-6, action);
  }
}

void DesktopShell::pause(bool on) {
  if (paused_ == on) return;
  paused_ = on;
  play_->input.release_all();
  if (play_->audio != nullptr) play_->audio->set_paused(on);
  if (on) {
    play_->input.set_pointer_locked(false);  // the mouse is let go with the focus
    sync_pointer_lock();
  } else {
    last_counter_ = SDL_GetPerformanceCounter();  // the pause does not count as frame time
  }
}

void DesktopShell::sync_pointer_lock() {
  const bool locked = play_->input.pointer_locked();
  if (locked == relative_mouse_) return;
  relative_mouse_ = locked;
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void DesktopShell::handle(const SDL_Event& event) {
  engine::Input& input = play_->input;
  switch (event.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
    case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pause(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pause(false);
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat != 0) break;
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        window_->set_fullscreen(!window_->fullscreen());
      } else if (event.key.keysym.scancode == SDL_SCANCODE_F3) {
        show_fps_ = !show_fps_;
        if (!show_fps_) renderer_->set_overlay_text("");
      } else if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
        screenshot_requested_ = true;
      }
      if (const engine::Key k = key_from_scancode(event.key.keysym.scancode); k != engine::Key::Count) {
        input.key_down(k);
        record("key_down " + std::string(engine::key_name(k)));
      }
      break;
    case SDL_KEYUP:
      if (const engine::Key k = key_from_scancode(event.key.keysym.scancode); k != engine::Key::Count) {
        input.key_up(k);
        record("key_up " + std::string(engine::key_name(k)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (relative_mouse_) {
        input.pointer_delta({static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
        record("mouse_delta " + xy(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
      } else {
        input.pointer_move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        record("mouse_move " + xy(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      input.pointer_button(pointer_button_from_sdl(event.button.button), true);
      record("mouse_down " + button_name(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      input.pointer_button(pointer_button_from_sdl(event.button.button), false);
      record("mouse_up " + button_name(event.button.button));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 at(event.tfinger.x * static_cast<float>(window_->width()),
                         event.tfinger.y * static_cast<float>(window_->height()));
      const int id = static_cast<int>(event.tfinger.fingerId);
      const char* verb = event.type == SDL_FINGERDOWN ? "touch_down" : event.type == SDL_FINGERMOTION ? "touch_move" : "touch_up";
      if (event.type == SDL_FINGERDOWN) input.touch_down(id, at);
      if (event.type == SDL_FINGERMOTION) input.touch_move(id, at);
      if (event.type == SDL_FINGERUP) input.touch_up(id, at);
      record(std::string(verb) + " " + std::to_string(id) + " " + xy(at.x, at.y));
      break;
    }
    default: break;
  }
}

void DesktopShell::after_frame(double frame_seconds) {
  fps_window_seconds_ += frame_seconds;
  ++fps_window_frames_;
  if (show_fps_ && fps_window_seconds_ >= 0.5) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms  %d draws", fps_window_frames_ / fps_window_seconds_,
                  1000.0 * fps_window_seconds_ / fps_window_frames_, renderer_->stats().draw_calls);
    renderer_->set_overlay_text(text);
    fps_window_seconds_ = 0.0;
    fps_window_frames_ = 0;
  }
  if (screenshot_requested_) {
    screenshot_requested_ = false;
    const auto file = settings_.screenshot_dir / ("screenshot-" + timestamp() + ".png");
    const auto pixels = renderer_->read_pixels(window_->width(), window_->height());
    if (auto written = engine::write_png(file.string(), window_->width(), window_->height(), pixels); written) {
      engine::log::info("screenshot saved to '" + file.string() + "'");
    } else {
      engine::log::warning(written.error().message);
    }
  }
  window_->swap();
}

engine::Status render_screenshot(engine::FrameDriver& driver, int frames, int width, int height,
                                 const std::string& file) {
  auto window = engine::GlWindow::open("screenshot", width, height, engine::GlWindow::Mode::offscreen);
  if (!window) return window.error();
  auto renderer = engine::Renderer::create();
  if (!renderer) return renderer.error();
  engine::Engine& engine = driver.engine();
  engine.set_screen_size(width, height);
  engine::Renderer& r = *renderer.value();
  // A screenshot is a picture to look at, not a frame to hold a budget: high unless chosen.
  r.set_quality(engine::quality_from_stored(engine.prefs().read_int(engine::kGraphicsQualityKey),
                                            engine::GraphicsQuality::high));
  for (int i = 0; i < frames; ++i) {
    // Only the last frame is drawn: the frames before it only have to run.
    if (i == frames - 1) engine.set_render_callback([&](engine::Scene& scene) { r.render(scene, width, height); });
    driver.step(kHeadlessFrameSeconds);
  }
  engine.set_render_callback({});
  return engine::write_png(file, width, height, r.read_pixels(width, height));
}

}  // namespace app
