/*
 * Plays the game in a window: it turns SDL events into engine input, steps the engine, draws and
 * swaps. open has to succeed before run, which sets up the play in begin and repeats step until a
 * quit. A step handles the events first, then runs the frame, then follows what the game changed
 * (pointer lock, fullscreen, quality) and presents in after_frame. Presses go through the player's
 * bindings and are remembered by their source, so that a release lets go of what its press gave.
 * render_screenshots works without the shell, on an offscreen window of its own.
 */
#include "desktop_shell.hpp"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/audio/sdl_audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/startup_timings.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "game/KeyBindings.hpp"
#include "game/content/scenes.hpp"
#include "game/signals.hpp"
#include "gamepads.hpp"
#include "input_script.hpp"
#include "options.hpp"

namespace app {
namespace {

// Scancodes stand for places on the keyboard, not for letters, so the movement keys stay together
// on every layout. Key::Count means that the engine has no such key, and the caller drops the
// event.
engine::Key key_from_scancode(SDL_Scancode code) {
  using engine::Key;
  // Rests on both enumerations listing the letters in the same order: C is two past A in SDL, so
  // it becomes Key::A + 2. The digits and function keys below work alike.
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
    // SDL puts 0 after 9, so it cannot join the range that starts at 1.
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

// Count stands for the buttons the game does not know, such as those on the side of a mouse;
// mouse_button_event ignores them.
engine::PointerButton pointer_button_from_sdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return engine::PointerButton::Left;
    case SDL_BUTTON_RIGHT: return engine::PointerButton::Right;
    case SDL_BUTTON_MIDDLE: return engine::PointerButton::Middle;
    default: return engine::PointerButton::Count;
  }
}

// Local time to the second, without blanks or colons, so that it can be part of a file name.
std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", std::localtime(&now));
  return text;
}

std::string xy(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }

std::string button_name(engine::PointerButton b) {
  return b == engine::PointerButton::Right ? "right" : b == engine::PointerButton::Middle ? "middle" : "left";
}

constexpr double kNoticeSeconds = 3.0;  // how long a notice of the shell stays on the screen

}  // namespace

DesktopShell::DesktopShell() = default;

DesktopShell::~DesktopShell() {
  pads_.reset();
  renderer_.reset();  // GL objects before their context
  window_.reset();
}

engine::Status DesktopShell::open(const ShellSettings& settings) {
  settings_ = settings;
  const std::string advice = "; run with --headless --frames N to play without one";
#if !defined(__EMSCRIPTEN__)  // a page always has its canvas
  // A driver named in the environment may need no display, so the check below leaves that case to
  // SDL.
  const bool driver_chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!settings.offscreen && !driver_chosen && SDL_getenv("DISPLAY") == nullptr &&
      SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    return engine::Error{"no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)" + advice};
  }
#endif
  // Offscreen wins over fullscreen when both are set.
  auto window = engine::GlWindow::open(settings.title, settings.width, settings.height,
                                       settings.offscreen    ? engine::GlWindow::Mode::offscreen
                                       : settings.fullscreen ? engine::GlWindow::Mode::fullscreen
                                                             : engine::GlWindow::Mode::windowed);
  if (!window) return engine::Error{window.error().message + advice};
  window_ = std::move(window.value());
  // One swap per display refresh; the frame cap in run comes on top, for displays that refresh
  // faster than the cap.
  window_->set_swap_interval(1);
  // The renderer works in the window's GL context, so the window has to be open by now.
  auto renderer = engine::Renderer::create();
  if (!renderer) return renderer.error();
  renderer_ = std::move(renderer.value());
  pads_ = std::make_unique<Gamepads>();
  return engine::Ok{};
}

void DesktopShell::run(const Play& play) {
  begin(play);
#if defined(__EMSCRIPTEN__)
  // The browser paces the frames: it calls one pass per display refresh, and the page never
  // returns from here (what run() owns stays alive while the page plays).
  emscripten_set_main_loop_arg(
      [](void* shell) {
        // A paused pass needs no wait of its own here: the browser simply calls again at its next
        // refresh.
        if (static_cast<DesktopShell*>(shell)->step() == Pass::done) emscripten_cancel_main_loop();
      },
      this, 0, 1);
#endif
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const Uint64 began = SDL_GetPerformanceCounter();
    const Pass pass = step();
    if (pass == Pass::done) break;
    if (pass == Pass::paused) {
      // Wakes early when an event comes. With a null pointer SDL leaves that event in the queue,
      // where the next step picks it up.
      SDL_WaitEventTimeout(nullptr, 100);  // nothing runs, nothing burns the battery
      continue;
    }
    // The cap keeps a phone (or a laptop) from rendering faster than it is shown.
    const double budget = 1.0 / frame_cap();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - began) / frequency;
    // At a cap of 60 the budget is 16.7 ms: a pass that took 10 ms sleeps for 6, the fraction
    // being cut off, and one that took 20 ms does not sleep. The wait for the display inside the
    // swap counts as time spent.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  end();
}

void DesktopShell::begin(const Play& play) {
  play_ = std::make_unique<Play>(play);
  running_ = true;
  presented_ = false;
  paused_ = false;
  // Starts the frame clock here, so that the time taken to open and load is not counted into the
  // first frame.
  last_counter_ = SDL_GetPerformanceCounter();
#if defined(__EMSCRIPTEN__)
  // The page's canvas is sized by the quality's resolution (fit_canvas), so the 3D picture
  // fills it as it is.
  renderer_->set_frame_scaled(true);
#endif
  // Reads the preferences through play_, so it has to come after play_ is set, and before the
  // first frame is drawn.
  apply_stored_quality();
  // The store's choice as it is now: a --windowed or --fullscreen of this run is not kept;
  // F11 and the settings screen change it.
  stored_fullscreen_ = play_->driver.engine().prefs().read_int(kFullscreenKey) == 1 ? 1 : 0;
  // The callback holds this shell and uses its window and renderer; end takes it back from the
  // engine.
  play_->driver.engine().set_render_callback(
      [this](engine::Scene& scene) { renderer_->render(scene, window_->width(), window_->height()); });
}

void DesktopShell::end() {
  // With no play under way there is nothing to undo, so a second call does nothing.
  if (!play_) return;
  play_->driver.engine().set_render_callback({});
  if (relative_mouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
  relative_mouse_ = false;
  play_.reset();
}

DesktopShell::Pass DesktopShell::step() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  // Looked at after the events, so that closing the window ends the play in the same pass, and
  // before the pause, so that a paused game can be closed too.
  if (!running_ || play_->platform.quit_requested()) return Pass::done;
  // Leaves before the frame time is taken; pause restarts the counter when play goes on.
  if (paused_) return Pass::paused;
  const Uint64 now = SDL_GetPerformanceCounter();
  double frame_seconds = static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_counter_ = now;
  // After a long stall the game moves on by this much at most, instead of leaping over all the
  // time missed.
  if (frame_seconds > kMaxFrameSeconds) frame_seconds = kMaxFrameSeconds;

  // Comes before the engine is told the screen size, so that in the browser this frame is laid out
  // for the canvas as it is now.
  fit_canvas();
  play_->driver.engine().set_screen_size(window_->width(), window_->height());
  {
    // Lives to the end of this block, so it times the engine's step alone. after_frame sets
    // presented_, which leaves it out from the second frame on.
    std::optional<engine::startup::Timed> first;
    if (!presented_) first.emplace("first frame");
    play_->driver.step(frame_seconds);
  }
  game::signals::app_background::pause_asked = false;  // the pause panel has seen it
  pace_browser_frames();
  // After the step, because the game asks for the pointer or lets go of it while it runs.
  sync_pointer_lock();
  if (pads_) pads_->play_rumble(play_->input);
  // The settings screen writes the fullscreen choice; the window follows it.
  if (const int stored = play_->driver.engine().prefs().read_int(kFullscreenKey) == 1 ? 1 : 0;
      stored != stored_fullscreen_) {
    // This also brings stored_fullscreen_ up to date; otherwise the same difference would be found
    // again in the next frame.
    set_fullscreen(stored == 1);
  }
  apply_stored_quality();  // and the graphics quality, from the next frame on
  after_frame(frame_seconds);
  return Pass::stepped;
}

void DesktopShell::record(const std::string& action) {
  // Recorded actions carry the time of the frame they will be applied to.
  if (play_->recorder != nullptr) {
    // Events are handled before the step, while the clock still shows the last frame's time. The
    // extra microsecond puts the action just after that frame: at 2.0 seconds it is written as
    // 2.000001 and belongs to the next one.
    play_->recorder->write(play_->driver.engine().clock().unscaled_time_seconds() + 1e-6, action);
  }
}

void DesktopShell::pause(bool on) {
  // Going to the background can bring a loss of focus as well, so the same request may come twice.
  if (paused_ == on) return;
  paused_ = on;
  // A key let go while another window has the focus sends no release here, and would stay down in
  // the game.
  play_->input.release_all();
  // Has to go with release_all: an entry left behind would make give take the next press of that
  // key for one still down and drop it.
  for (Given& given : given_) given = Given{};  // let go of with the rest
  if (play_->audio != nullptr) play_->audio->set_paused(on);
  if (on) {
    play_->input.set_pointer_locked(false);  // the mouse is let go with the focus
    // Called here because a paused step returns before it reaches its own call, and the mouse
    // would stay caught.
    sync_pointer_lock();
  } else {
    last_counter_ = SDL_GetPerformanceCounter();  // the pause does not count as frame time
  }
}

void DesktopShell::to_background(bool on) {
  // No frame runs while paused, so the game sees this in the first frame after the return, and
  // step clears it after that frame. A mere loss of focus does not set it.
  if (on) game::signals::app_background::pause_asked = true;
  pause(on);
}

// The menu runs at 30 frames a second or at the set cap, whichever is lower: a cap of 60 gives 30
// there, a cap of 20 stays 20.
int DesktopShell::frame_cap() const {
  constexpr int kMenuFrameCap = 30;
  const bool menu = play_ && play_->driver.engine().active_build_index() == game::kMenuSceneIndex;
  return menu ? std::min(kMenuFrameCap, settings_.fps_cap) : settings_.fps_cap;
}

void DesktopShell::fit_canvas() {
#if defined(__EMSCRIPTEN__)
  // The canvas has the page's size in device pixels times the quality's resolution: low draws
  // fewer pixels than a phone's screen has, and the browser stretches them over it.
  double css_width = 0.0;
  double css_height = 0.0;
  // Without a size from the page the canvas is left as it is.
  if (emscripten_get_element_css_size("#canvas", &css_width, &css_height) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const double ratio = emscripten_get_device_pixel_ratio() * engine::settings_of(renderer_->quality()).resolution_scale;
  // Adding 0.5 rounds to the nearest pixel: 400 wide at a device ratio of 3 and a resolution scale
  // of 0.5 gives 600. At least 1, so that a collapsed page does not ask for an empty canvas.
  const int width = std::max(1, static_cast<int>(css_width * ratio + 0.5));
  const int height = std::max(1, static_cast<int>(css_height * ratio + 0.5));
  int now_width = 0;
  int now_height = 0;
  emscripten_get_canvas_element_size("#canvas", &now_width, &now_height);
  // Setting a canvas's size clears it, even to the same size: only a change is made.
  if (now_width != width || now_height != height) emscripten_set_canvas_element_size("#canvas", width, height);
#endif
}

void DesktopShell::pace_browser_frames() {
#if defined(__EMSCRIPTEN__)
  // The browser calls a pass per display refresh; a cap of 30 takes every second one.
  const int interval = frame_cap() <= 30 ? 2 : 1;
  // Asked in every frame, so the timing is set only on a change, as when a cap of 60 takes over
  // from the menu's 30 and the interval goes from 2 to 1.
  if (interval == browser_frame_interval_) return;
  browser_frame_interval_ = interval;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
#endif
}

void DesktopShell::apply_stored_quality() {
  // The player's graphics quality, else the device's default (low on a software rasteriser).
  renderer_->set_quality(engine::quality_from_stored(play_->driver.engine().prefs().read_int(engine::kGraphicsQualityKey),
                                                     renderer_->default_quality()));
}

void DesktopShell::set_fullscreen(bool on) {
  window_->set_fullscreen(on);
  // Keeps what the window became, not what was asked for: if the switch did not happen, the store
  // says so, and step finds no difference to act on again.
  stored_fullscreen_ = window_->fullscreen() ? 1 : 0;
  play_->driver.engine().prefs().write_int(kFullscreenKey, stored_fullscreen_);
}

// In a window 800 points wide and drawn 1600 pixels wide, x = 100 becomes 200. A side of zero
// points keeps the factor 1 instead of dividing by zero.
glm::vec2 points_to_drawable(glm::vec2 at, glm::ivec2 window_points, glm::ivec2 drawable_pixels) {
  const float sx = window_points.x > 0 ? static_cast<float>(drawable_pixels.x) / static_cast<float>(window_points.x) : 1.0f;
  const float sy = window_points.y > 0 ? static_cast<float>(drawable_pixels.y) / static_cast<float>(window_points.y) : 1.0f;
  return {at.x * sx, at.y * sy};
}

// A choice given for this run wins either way: windowed on the command line beats a stored
// fullscreen.
bool starts_fullscreen(bool given, bool fullscreen_given, const engine::PrefsStore& store) {
  return given ? fullscreen_given : store.read_int(kFullscreenKey) == 1;
}

glm::vec2 DesktopShell::to_drawable(int x, int y) const {
  // Mouse events come in window points; the game lays out in drawable pixels.
  glm::ivec2 points(0);
  SDL_GetWindowSize(window_->sdl_window(), &points.x, &points.y);
  return points_to_drawable({static_cast<float>(x), static_cast<float>(y)}, points, {window_->width(), window_->height()});
}

// A new notice replaces the one on the screen and starts the time again.
void DesktopShell::notice(const std::string& text) {
  notice_text_ = text;
  notice_left_ = kNoticeSeconds;
}

// The single way for keys and mouse buttons into the game. A press stores what it gave under its
// source; a release ignores the key and button passed in and takes the stored ones, so a binding
// changed while the key is down still releases the old target.
void DesktopShell::give(int source, engine::Key key, engine::PointerButton mouse, bool down) {
  engine::Input& input = play_->input;
  Given& given = given_[source];
  if (!down) {
    key = given.key;
    mouse = given.mouse;
    given = Given{};
  } else {
    // One press per source until its release, so that each key_down is matched by one key_up.
    if (given.key != engine::Key::Count || given.mouse != engine::PointerButton::Count) return;  // still down
    given = Given{key, mouse};
  }
  // For a release without a stored press, as after a pause, both are Count: nothing is sent and
  // nothing is recorded.
  if (key != engine::Key::Count) {
    down ? input.key_down(key) : input.key_up(key);
    // Recorded as the game got it, after the bindings, not as the key that was pressed.
    record(std::string(down ? "key_down " : "key_up ") + std::string(engine::key_name(key)));
  } else if (mouse != engine::PointerButton::Count) {
    input.pointer_button(mouse, down);
    record(std::string(down ? "mouse_down " : "mouse_up ") + button_name(mouse));
  }
}

void DesktopShell::key_event(engine::Key pressed, bool down) {
  const int source = static_cast<int>(pressed);
  if (!down) {
    give(source, engine::Key::Count, engine::PointerButton::Count, false);
    return;
  }
  // Tells the physical key before any binding is applied, so it is reported even when the bindings
  // lead nowhere.
  play_->input.pressed_by_position(pressed);
  // Through the player's bindings: the game reads each action by its default input.
  const auto bindings = game::KeyBindings::load(play_->driver.engine().prefs());
  // The bindings are loaded for each press, so a change made in the settings counts from the next
  // one.
  const auto to = bindings.translate(game::Binding::of(pressed));
  if (to) give(source, to->key, to->mouse, true);
}

void DesktopShell::mouse_button_event(engine::PointerButton pressed, bool down) {
  if (pressed == engine::PointerButton::Count) return;
  // The mouse buttons come after all the keys, so that no button shares an entry with a key.
  const int source = static_cast<int>(engine::Key::Count) + static_cast<int>(pressed);
  if (!down) {
    give(source, engine::Key::Count, engine::PointerButton::Count, false);
    return;
  }
  play_->input.pressed_by_position(pressed);
  // A free pointer clicks the menus as it is; the bindings work while the mouse turns the view.
  std::optional<game::Binding> to = game::Binding::of(pressed);
  if (relative_mouse_) to = game::KeyBindings::load(play_->driver.engine().prefs()).translate(*to);
  if (to) give(source, to->key, to->mouse, true);
}

void DesktopShell::sync_pointer_lock() {
  const bool locked = play_->input.pointer_locked();
  // relative_mouse_ is what SDL was last told, `locked` what the game wants now; SDL is called
  // only when they differ.
  if (locked == relative_mouse_) return;
  relative_mouse_ = locked;
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void DesktopShell::handle(const SDL_Event& event) {
  engine::Input& input = play_->input;
  switch (event.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_APP_WILLENTERBACKGROUND: to_background(true); break;
    case SDL_APP_DIDENTERFOREGROUND: to_background(false); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pause(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pause(false);
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The HUD and menus lay themselves out for the new size from the next frame on.
        play_->driver.engine().set_screen_size(window_->width(), window_->height());
      }
      break;
    case SDL_KEYDOWN:
      // A held key repeats its down event, and each repeat would toggle fullscreen or the frame
      // counter again.
      if (event.key.repeat != 0) break;
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        set_fullscreen(!window_->fullscreen());
      } else if (event.key.keysym.scancode == SDL_SCANCODE_F3) {
        show_fps_ = !show_fps_;
        fps_text_.clear();
      } else if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
        screenshot_requested_ = true;
      }
      // The shell's own keys are passed on as well, so the game gets F3, F11 and F12 too.
      if (const engine::Key k = key_from_scancode(event.key.keysym.scancode); k != engine::Key::Count) {
        key_event(k, true);
      }
      break;
    case SDL_KEYUP:
      if (const engine::Key k = key_from_scancode(event.key.keysym.scancode); k != engine::Key::Count) {
        key_event(k, false);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, which comes as a touch too
      if (relative_mouse_) {
        // Movement of a caught mouse goes through unscaled; only positions are turned into
        // drawable pixels.
        input.pointer_delta({static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
        record("mouse_delta " + xy(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
      } else {
        const glm::vec2 at = to_drawable(event.motion.x, event.motion.y);
        input.pointer_move(at);
        record("mouse_move " + xy(at.x, at.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (!relative_mouse_) {
        // The press lands where the pointer is, which a hover may not have said yet.
        const glm::vec2 at = to_drawable(event.button.x, event.button.y);
        // Moves, and records a move, only when the pointer is not there yet.
        if (at != input.pointer_position()) {
          input.pointer_move(at);
          record("mouse_move " + xy(at.x, at.y));
        }
      }
      mouse_button_event(pointer_button_from_sdl(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its turns with the opposite sign, so -1 becomes 1 again. A purely
      // sideways turn has y = 0 and is dropped below.
      const float notches = static_cast<float>(event.wheel.y) *
                            (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      if (notches != 0.0f) input.wheel_turned(notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so half of a width of 1920 pixels
      // is 960, with no detour through window points.
      const glm::vec2 at(event.tfinger.x * static_cast<float>(window_->width()),
                         event.tfinger.y * static_cast<float>(window_->height()));
      const int id = static_cast<int>(event.tfinger.fingerId);
      const char* verb = event.type == SDL_FINGERDOWN     ? "touch_down"
                         : event.type == SDL_FINGERMOTION ? "touch_move"
                                                          : "touch_up";
      if (event.type == SDL_FINGERDOWN) input.touch_down(id, at);
      if (event.type == SDL_FINGERMOTION) input.touch_move(id, at);
      if (event.type == SDL_FINGERUP) input.touch_up(id, at);
      record(std::string(verb) + " " + std::to_string(id) + " " + xy(at.x, at.y));
      break;
    }
    default:
      // Whatever the shell does not handle itself goes to the gamepads.
      if (pads_) pads_->handle(event, input);
      break;
  }
}

void DesktopShell::after_frame(double frame_seconds) {
  fps_window_seconds_ += frame_seconds;
  ++fps_window_frames_;
  // Averages over at least half a second, so that the figures can be read: 30 frames in 0.5
  // seconds show as 60 fps and 16.7 ms.
  if (show_fps_ && fps_window_seconds_ >= 0.5) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms  %d draws", fps_window_frames_ / fps_window_seconds_,
                  1000.0 * fps_window_seconds_ / fps_window_frames_, renderer_->stats().draw_calls);
    fps_text_ = text;
    fps_window_seconds_ = 0.0;
    fps_window_frames_ = 0;
  }
  if (notice_left_ > 0.0) {
    notice_left_ -= frame_seconds;
    if (notice_left_ <= 0.0) notice_text_.clear();
  }
  const std::string shown = show_fps_ ? fps_text_ : std::string();
  // The renderer has one overlay text for both: the frame figures first, the notice on the line
  // below, or whichever of them there is. An empty text clears it.
  renderer_->set_overlay_text(notice_text_.empty() ? shown : shown.empty() ? notice_text_ : shown + "\n" + notice_text_);
  if (screenshot_requested_) {
    screenshot_requested_ = false;
    const auto file = settings_.screenshot_dir / ("screenshot-" + timestamp() + ".png");
    // Read before the swap, because the back buffer's content is undefined after it.
    const auto pixels = renderer_->read_pixels(window_->width(), window_->height());
    // A refusal stays in `written`, so the file is not written and the message takes the same way
    // as that of a failed write.
    engine::Status written = refuse_kept(file, "screenshot", settings_.kept);
    if (written) written = engine::write_png(file.string(), window_->width(), window_->height(), pixels);
    if (written) {
      engine::log::info("screenshot saved to '" + file.string() + "'");
      notice("Screenshot saved to " + file.string());
    } else {
      engine::log::warning(written.error().message);
      notice("Screenshot not saved: " + written.error().message);
    }
  }
  window_->swap();
  // Reported after the swap, when the picture has been handed to the display, and once per play,
  // since begin resets the flag.
  if (!presented_) {
    presented_ = true;
    if (play_->first_frame_presented) play_->first_frame_presented();
  }
}

engine::Status render_screenshot(engine::FrameDriver& driver, int frames, int width, int height, const std::string& file) {
  // With no frames named, the last one alone is drawn and written, under `file` as it stands.
  return render_screenshots(driver, ScreenshotRun{frames, width, height, file, {}, {}});
}

// Puts the frame number before the extension: shots/a.png and 12 give shots/a-0012.png. Numbers
// above 9999 take more digits and are not cut.
std::string numbered_file(const std::string& file, int frame) {
  char number[16];
  std::snprintf(number, sizeof number, "-%04d", frame);
  const std::filesystem::path path(file);
  const std::string stem = path.stem().string();
  const std::filesystem::path named = path.parent_path() / (stem + number + path.extension().string());
  return named.string();
}

engine::Status render_screenshots(engine::FrameDriver& driver, const ScreenshotRun& run) {
  // Declared before the renderer, so that it is destroyed after it: the GL objects have to go
  // before their context.
  auto window = engine::GlWindow::open("screenshot", run.width, run.height, engine::GlWindow::Mode::offscreen);
  if (!window) return window.error();
  auto renderer = engine::Renderer::create();
  if (!renderer) return renderer.error();
  engine::Engine& engine = driver.engine();
  // Before the first step, so that the game lays itself out for the picture's size from the start.
  engine.set_screen_size(run.width, run.height);
  engine::Renderer& r = *renderer.value();
  // A screenshot is a picture to look at, not a frame to hold a budget: high unless chosen.
  r.set_quality(
      engine::quality_from_stored(engine.prefs().read_int(engine::kGraphicsQualityKey), engine::GraphicsQuality::high));
  auto named = [&](int frame) { return std::find(run.at.begin(), run.at.end(), frame) != run.at.end(); };
  int stepped = 0;
  bool last_drawn = false;
  bool rendered = false;
  for (int frame = 1; frame <= run.frames; ++frame) {
    // The caller can end the run early; what was stepped so far decides below how the picture is
    // made.
    if (run.before_frame && !run.before_frame()) break;
    // Only the frames written are drawn: the others only have to run.
    const bool draw = run.at.empty() ? frame == run.frames : named(frame);
    if (draw) engine.set_render_callback([&](engine::Scene& scene) { r.render(scene, run.width, run.height); });
    {
      std::optional<engine::startup::Timed> first;
      if (frame == 1) first.emplace("first frame");
      driver.step(kHeadlessFrameSeconds);
      // Inside the timed block, so that the first frame's time includes the drawing when that
      // frame is drawn.
      if (draw && !rendered) r.finish();  // the picture is done, not only asked for
    }
    // The callback refers to locals of this function, so it is taken back after each step, before
    // any return.
    engine.set_render_callback({});
    if (draw && !rendered) {
      rendered = true;
      if (run.first_frame_rendered) run.first_frame_rendered();
    }
    stepped = frame;
    last_drawn = draw;
    // Written at once, because the next drawn frame replaces these pixels.
    if (draw && !run.at.empty()) {
      const std::string file = numbered_file(run.file, frame);
      if (auto written = engine::write_picture(file, run.width, run.height, r.read_pixels(run.width, run.height));
          !written) {
        return written;
      }
      engine::log::info("frame " + std::to_string(frame) + " written to '" + file + "'");
    }
  }
  // The named frames were written in the loop; one the run did not reach has no file. With 100
  // frames and 50 and 200 named, only 50 is written.
  if (!run.at.empty()) return engine::Ok{};
  if (!last_drawn) {
    // The run ended early (the bot finished): the last frame stepped is drawn again as it was.
    engine.set_render_callback([&](engine::Scene& scene) { r.render(scene, run.width, run.height); });
    // When the run ended before its first frame, one step is made to have something to draw.
    // Otherwise the scene is drawn again without a step, so the game does not move past its last
    // frame.
    if (stepped == 0) driver.step(kHeadlessFrameSeconds);
    else if (engine::Scene* scene = engine.scene()) r.render(*scene, run.width, run.height);
    engine.set_render_callback({});
  }
  return engine::write_picture(run.file, run.width, run.height, r.read_pixels(run.width, run.height));
}

}  // namespace app
