/*
 * Turns a text script of timed actions into engine input, and writes the recording of a played
 * game line by line. Text goes through parse_script, which checks each line and returns a list
 * ordered by time; ScriptPlayer then walks that list with one index as its clock advances. A wait
 * holds back everything behind it and shifts the later lines by the time it took. Button and
 * joystick lines are played as touches at positions looked up in the current scene when they fall
 * due, so the script needs no coordinates for them. The first button that can't be found stops the
 * player for good.
 */
#include "input_script.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/GamEPlaY.hpp"
#include "game/menucode.hpp"
#include "packages/touch_controls.hpp"

namespace app {
namespace {

// Touch ids the script uses of its own, clear of real fingers.
constexpr int kControlTouchBase = 5000;
// Just below the base: touch_id_of gives 5000 to 5999, so the joystick's finger never shares an id
// with a button's.
constexpr int kJoystickTouch = 4999;

// The buttons' object names for an operation, in the order they are looked for among the
// shown buttons (the level's result screens and its pause panel share some operations).
std::vector<std::string> object_names_of(const std::string& control) {
  // Several names for one operation are alternatives: button_centre takes the first that is shown,
  // so "restart" reaches "PauseRestart" when "Restart" is hidden or absent.
  static const std::pair<const char*, std::vector<std::string>> names[] = {{"fire", {"Fire"}},
                                                                           {"zoom", {"Zoom"}},
                                                                           {"reload", {"Reload"}},
                                                                           {"grenade", {"Grenade"}},
                                                                           {"knife", {"Knife"}},
                                                                           {"jump", {"Jump"}},
                                                                           {"run", {"Run"}},
                                                                           {"restart", {"Restart", "PauseRestart"}},
                                                                           {"menu", {"Menu", "PauseMenu"}},
                                                                           {"next", {"Next"}},
                                                                           {"pause", {"Pause"}},
                                                                           {"resume", {"Resume"}},
                                                                           {"play", {"Play"}},
                                                                           {"levels", {"Play"}},
                                                                           {"start", {"Start"}},
                                                                           {"shop", {"Shop"}},
                                                                           {"left", {"Left"}},
                                                                           {"right", {"Right"}},
                                                                           {"buy", {"Buy"}},
                                                                           {"select", {"Select"}},
                                                                           {"back", {"Back"}},
                                                                           {"settings", {"Settings", "PauseSettings"}},
                                                                           {"video", {"WatchVideo"}},
                                                                           {"more", {"MoreGames"}},
                                                                           {"quit", {"Quit"}},
                                                                           {"yes", {"QuitYes"}},
                                                                           {"no", {"QuitNo"}}};
  for (const auto& [op, found] : names) {
    if (control == op) return found;
  }
  // parse_script builds these as "level 7"; dropping the six characters of "level " gives the
  // object name "Level7".
  if (control.rfind("level ", 0) == 0) return {"Level" + control.substr(6)};
  // Any other word is taken as an object name itself, matched with its exact case.
  return {control};
}

// The id depends only on the control's spelling, so a release lifts the finger its press put down.
// Both lines must therefore use the same word: "fire" and "Fire" find the same button but are
// hashed separately.
int touch_id_of(const std::string& control) {
  return kControlTouchBase + static_cast<int>(std::hash<std::string>{}(control) % 1000);
}

// The screen point at the centre of the button of this operation, a shown one first.
std::optional<glm::vec2> button_centre(engine::Engine& engine, const std::string& control) {
  engine::Scene* scene = engine.scene();
  if (scene == nullptr) return std::nullopt;
  // The first match that isn't active is kept as a fallback, so a button that has been hidden
  // since its press can still be released. It is returned only after every name has been tried
  // without finding a shown button.
  std::optional<glm::vec2> hidden;
  for (const std::string& name : object_names_of(control)) {
    for (engine::Button* b : scene->find_all<engine::Button>()) {
      const engine::Object& o = b->object();
      const auto* rt = o.get<engine::RectTransform>();
      const auto* canvas = rt != nullptr ? rt->canvas() : nullptr;
      if (o.name() != name || canvas == nullptr) continue;
      // The rect is in canvas units and touches are in screen units: with a scale of 2, a centre
      // at (100, 50) is touched at (200, 100).
      const glm::vec2 centre = rt->rect().center() * canvas->scale();
      if (o.active_in_hierarchy()) return centre;
      if (!hidden) hidden = centre;
    }
  }
  return hidden;
}

// True once the game shows what a wait line waits for.
bool wait_over(engine::Engine& engine, const ScriptAction& a) {
  engine::Scene* scene = engine.scene();
  // Between scenes the wait simply goes on. The screen waits below also need a started component,
  // so a number held before its start doesn't end a wait early.
  if (scene == nullptr) return false;
  switch (a.wait) {
    case ScriptAction::Wait::scene: return engine.active_build_index() == a.wait_for;
    case ScriptAction::Wait::screen: {
      const GamEPlaY* flow = scene->find_first<GamEPlaY>();
      return flow != nullptr && flow->started() && flow->screenNo == a.wait_for;
    }
    case ScriptAction::Wait::menu_screen: {
      const menucode* menu = scene->find_first<menucode>();
      return menu != nullptr && menu->started() && menu->screenno == a.wait_for;
    }
  }
  return false;
}

std::optional<engine::PointerButton> button_named(const std::string& s) {
  if (s == "left") return engine::PointerButton::Left;
  if (s == "right") return engine::PointerButton::Right;
  if (s == "middle") return engine::PointerButton::Middle;
  return std::nullopt;
}

}  // namespace

// Stops at the first bad line and returns only its error, so a script is never played in part
// because of a typing mistake. Text with no action lines gives an empty list.
engine::Result<std::vector<ScriptAction>> parse_script(const std::string& text, const std::string& file_name) {
  std::vector<ScriptAction> actions;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::optional<ScriptAction> last_wait;  // the wait read last
  while (std::getline(lines, line)) {
    ++number;
    const auto hash = line.find('#');
    // The cut comes before the words are split, so '#' starts a comment anywhere in a line, and a
    // line holding only a comment counts as blank.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string time_text;
    if (!(words >> time_text)) continue;  // blank
    auto fail = [&](const std::string& why) { return engine::Error{file_name + ":" + std::to_string(number) + ": " + why}; };
    char* end = nullptr;
    const double seconds = std::strtod(time_text.c_str(), &end);
    // The end pointer rejects trailing characters, as in "1.5s". strtod also accepts "nan", which
    // would pass both range comparisons, so the isfinite test is needed.
    if (end == time_text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6) {
      return fail("the line must start with a time in seconds, not '" + time_text + "'");
    }
    std::string verb;
    if (!(words >> verb)) return fail("an action must follow the time");
    // The key, mouse and touch branches fill only a.event and leave a.kind at its initial value;
    // the other branches set the kind themselves.
    ScriptAction a;
    a.at = engine::seconds_to_ticks(seconds);
    a.line = number;
    using T = engine::InputEvent::Type;
    // Stops at the first missing or non-finite number, leaving the rest of `out` unset, so callers
    // must not use the array after false.
    auto read_floats = [&](int n, float* out) {
      for (int i = 0; i < n; ++i) {
        if (!(words >> out[i]) || !std::isfinite(out[i])) return false;
      }
      return true;
    };
    if (verb == "press" || verb == "release") {
      a.kind = verb == "press" ? ScriptAction::Kind::press : ScriptAction::Kind::release;
      if (!(words >> a.control)) return fail(verb + " needs a control (fire, zoom, reload, ...)");
      // The number is read and written back as an integer, so "level 07" and "level 7" become the
      // same control, and with it the same button and touch id.
      if (a.control == "level") {
        int n = -1;
        if (!(words >> n) || n < 0 || n > 99) return fail(verb + " level needs a level number");
        a.control = "level " + std::to_string(n);
      }
    } else if (verb == "key_down" || verb == "key_up") {
      std::string key;
      if (!(words >> key) || engine::key_from_name(key) == engine::Key::Count) {
        return fail(verb + " needs a key name such as W, LeftShift or Num1");
      }
      a.event.type = verb == "key_down" ? T::key_down : T::key_up;
      a.event.key = engine::key_from_name(key);
    } else if (verb == "mouse_move" || verb == "mouse_delta") {
      float v[2];
      if (!read_floats(2, v)) return fail(verb + " needs two numbers");
      a.event.type = verb == "mouse_move" ? T::pointer_move : T::pointer_delta;
      a.event.position = {v[0], v[1]};
    } else if (verb == "mouse_down" || verb == "mouse_up") {
      std::string b;
      if (!(words >> b) || !button_named(b)) return fail(verb + " needs left, right or middle");
      a.event.type = verb == "mouse_down" ? T::button_down : T::button_up;
      a.event.button = *button_named(b);
    } else if (verb == "touch_down" || verb == "touch_move" || verb == "touch_up") {
      int id = 0;
      float v[2];
      if (!(words >> id) || !read_floats(2, v)) return fail(verb + " needs a finger id and two numbers");
      a.event.type = verb == "touch_down" ? T::touch_down : verb == "touch_move" ? T::touch_move : T::touch_up;
      a.event.touch_id = id;
      a.event.position = {v[0], v[1]};
    } else if (verb == "joystick") {
      float v[2];
      // Each axis is limited on its own, so a full diagonal such as "1 1" is accepted.
      if (!read_floats(2, v) || std::abs(v[0]) > 1.0f || std::abs(v[1]) > 1.0f) {
        return fail("joystick needs two numbers from -1 to 1");
      }
      a.kind = ScriptAction::Kind::joystick;
      a.deflection = {v[0], v[1]};
    } else if (verb == "wait") {
      std::string what;
      int n = -1;
      if (!(words >> what) || (what != "screen" && what != "scene" && what != "menu_screen") || !(words >> n) || n < 0) {
        return fail("wait needs screen N, scene N or menu_screen N");
      }
      a.kind = ScriptAction::Kind::wait;
      a.wait = what == "screen"  ? ScriptAction::Wait::screen
               : what == "scene" ? ScriptAction::Wait::scene
                                 : ScriptAction::Wait::menu_screen;
      a.wait_for = n;
    } else if (verb == "mouse_look") {
      std::string state;
      if (!(words >> state) || (state != "on" && state != "off")) return fail("mouse_look needs on or off");
      a.kind = ScriptAction::Kind::mouse_look;
      a.on = state == "on";
    } else {
      return fail("unknown action '" + verb + "'");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "' at the end of the line");
    // The lines after a wait count on from its end: one timed before it would run before the
    // wait, not after it as written.
    if (last_wait && a.at < last_wait->at) {
      return fail("the time " + time_text + " is earlier than the wait on line " + std::to_string(last_wait->line) +
                  ": the lines after a wait count on from it, so their times must not run backwards");
    }
    if (a.kind == ScriptAction::Kind::wait) last_wait = a;
    actions.push_back(std::move(a));
  }
  // Stability matters for lines with the same time: a press and a release both at 1 second must
  // still run in the order written.
  std::stable_sort(actions.begin(), actions.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return actions;
}

engine::Result<std::vector<ScriptAction>> load_script(const std::filesystem::path& file) {
  auto text = read_bounded_file(file, "input file");
  if (!text) return text.error();
  return parse_script(text.value(), file.string());
}

// The actions must already be sorted by time, as parse_script returns them, since apply_due stops
// looking at the first one that isn't due.
ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions, std::string file_name)
    : actions_(std::move(actions)), file_name_(std::move(file_name)) {}

// A failure already recorded comes first. Otherwise only a wait that had fallen due counts: a run
// that stops before the script's remaining lines are due gives an empty string.
std::string ScriptPlayer::failure_at_end(engine::Ticks now) const {
  if (!failure_.empty() || finished()) return failure_;
  const ScriptAction& a = actions_[next_];
  if (a.kind != ScriptAction::Kind::wait || a.at + offset_ > now) return {};
  const char* what = a.wait == ScriptAction::Wait::screen  ? "screen"
                     : a.wait == ScriptAction::Wait::scene ? "scene"
                                                           : "menu_screen";
  return file_name_ + ":" + std::to_string(a.line) + ": the wait for " + what + " " + std::to_string(a.wait_for) +
         " never ended: the run stopped while it was waiting";
}

// Meant to be called once per frame with a time that doesn't go back. Every action due by `now`
// runs in this one call, unless a wait or a failure ends it early.
void ScriptPlayer::apply_due(engine::Ticks now, engine::Engine& engine, engine::Input& input) {
  if (!failure_.empty()) return;
  // The move held over from the last call goes first, ahead of any new action, so the stick has
  // its landing frame before it is deflected.
  if (joystick_move_) {
    input.touch_move(kJoystickTouch, *joystick_move_);
    joystick_move_.reset();
  }
  while (next_ < actions_.size() && actions_[next_].at + offset_ <= now) {
    const ScriptAction& a = actions_[next_];
    if (a.kind == ScriptAction::Kind::wait) {
      // next_ is left where it is, so the next call tests the same wait again.
      if (!wait_over(engine, a)) return;  // the lines after it wait too
      // The offset is replaced, not added to, because a.at is script time. A wait at 2 s that ends
      // at 5 s gives 3 s, so a line at 2.5 s runs at 5.5 s; a second wait at 4 s ending at 9 s
      // then gives 5 s.
      offset_ = now - a.at;
    }
    ++next_;
    switch (a.kind) {
      case ScriptAction::Kind::wait: break;
      case ScriptAction::Kind::input: engine::deliver(a.event, input); break;
      case ScriptAction::Kind::press:
      case ScriptAction::Kind::release: {
        // A release looks its button up again, so it follows one that has moved, and it fails like
        // a press if the scene no longer has that button.
        const auto at = button_centre(engine, a.control);
        if (!at) {
          const engine::Scene* scene = engine.scene();
          failure_ = file_name_ + ":" + std::to_string(a.line) + ": '" + a.control + "' names no button of the " +
                     (scene != nullptr ? "scene '" + scene->name() + "'" : "game");
          return;
        }
        if (a.kind == ScriptAction::Kind::press) {
          input.touch_down(touch_id_of(a.control), *at);
        } else {
          input.touch_up(touch_id_of(a.control), *at);
        }
        break;
      }
      case ScriptAction::Kind::joystick: {
        engine::Scene* scene = engine.scene();
        touch::Joystick* stick = scene != nullptr ? scene->find_first<touch::Joystick>() : nullptr;
        const auto* zone = stick != nullptr ? stick->object().get<engine::RectTransform>() : nullptr;
        const auto* canvas = zone != nullptr ? zone->canvas() : nullptr;
        // Without a joystick on a canvas the line has no effect and the script goes on, unlike a
        // press whose button is missing.
        if (canvas == nullptr) break;
        const float s = canvas->scale();
        // A deflection of "0 0" lifts the finger; if it isn't down, nothing is sent.
        if (a.deflection == glm::vec2(0.0f)) {
          if (joystick_held_) input.touch_up(kJoystickTouch, joystick_centre_);
          joystick_held_ = false;
          break;
        }
        // The sign of y is flipped, so a positive y in the script lowers the screen y. With radius
        // 100 and scale 2, "0.5 1" gives the offset (50, -100), which is (100, -200) on the
        // screen.
        const glm::vec2 offset(a.deflection.x * stick->radius, -a.deflection.y * stick->radius);
        if (!joystick_held_) {
          // The thumb lands in one frame and moves in the next: the joystick centres where it landed.
          joystick_centre_ = zone->rect().center() * s;
          input.touch_down(kJoystickTouch, joystick_centre_);
          joystick_held_ = true;
          joystick_move_ = joystick_centre_ + offset * s;
          break;
        }
        // While held, moves are measured from the stored landing point, not from the previous
        // position, so deflections don't add up.
        input.touch_move(kJoystickTouch, joystick_centre_ + offset * s);
        break;
      }
      case ScriptAction::Kind::mouse_look:
        if (engine::Scene* scene = engine.scene()) {
          // Reaches the look pads of the current scene only; those of a scene loaded later need
          // their own line.
          for (touch::LookPad* pad : scene->find_all<touch::LookPad>()) pad->mouse = a.on;
        }
        break;
    }
  }
}

engine::Result<std::unique_ptr<ScriptRecorder>> ScriptRecorder::open(const std::filesystem::path& file,
                                                                     const KeptFiles& keep) {
  auto opened = open_output_file(file, "record file", keep);
  if (!opened) return opened.error();
  FilePtr f = std::move(opened.value());
  // The heading line finds a target that opens but takes nothing (a full disk, /dev/full).
  errno = 0;
  // The flush is what makes the test real, since fputs may only fill the buffer. The heading
  // begins with '#', so parse_script skips it when the recording is played back.
  if (std::fputs("# recorded play: <seconds> <action> [arguments]\n", f.get()) < 0 || std::fflush(f.get()) != 0) {
    return engine::Error{"cannot write the record file '" + file.string() + "': " + std::strerror(errno)};
  }
  return std::unique_ptr<ScriptRecorder>(new ScriptRecorder(std::move(f), file));
}

// Flushing after each line keeps what was recorded so far on file if the game ends abruptly. Later
// lines are still tried after a failed write, but the error is logged only once.
void ScriptRecorder::write(double seconds, const std::string& action) {
  const bool written = std::fprintf(file_.get(), "%.6f %s\n", seconds, action.c_str()) >= 0 && std::fflush(file_.get()) == 0;
  if (!written && !write_failed_) {
    write_failed_ = true;
    engine::log::error("the record file '" + name_.string() + "' could not be written; the recording is incomplete");
  }
}

}  // namespace app
