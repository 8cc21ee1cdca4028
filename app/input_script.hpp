#pragma once
// Scripted and recorded play: a plain-text list of timed control actions.
//
//   # a comment; blank lines are skipped
//   <seconds> <action> [arguments]
//
// Times are seconds of real (unscaled) play since the start; an action at time t is applied
// before the first frame at or past t. Actions:
//   press <control> / release <control>   an on-screen button, by its operation: fire, zoom,
//                                         reload, grenade, knife, jump, run, restart, menu,
//                                         next, pause, resume; in the menu play (or levels),
//                                         level N (the level number, 0 to 7), start, shop,
//                                         left, right, buy, select, back, settings, video,
//                                         more, quit, yes, no (or any button's object name);
//                                         a press and its release make a tap
//   wait screen N / wait scene N / wait menu_screen N
//                                         holds the script until the level shows screen N,
//                                         scene N is loaded, or the menu shows screen N; the
//                                         times of the lines after it count on from then
//   key_down <key> / key_up <key>         W, A, S, D, LeftShift, Space, E, Num1 .. Num5, ...
//                                         (a key and a mouse button go down by their place too:
//                                         the key bindings page binds them)
//   mouse_move <x> <y>                    pointer position [Units: window pixels]
//   mouse_delta <dx> <dy>                 pointer movement (turns the view while captured)
//   mouse_down <button> / mouse_up <button>   left, right or middle
//   touch_down <id> <x> <y> / touch_move <id> <x> <y> / touch_up <id> <x> <y>
//   joystick <x> <y>                      holds the movement joystick at a deflection of -1..1
//                                         (x right, y forward); joystick 0 0 lets go
//   mouse_look on|off                     the mouse turns the view (as Tab does on the desktop)
//
// A bad line is an error that names the line, found before anything runs; so is a line
// after a wait whose time is earlier than the wait's. While the script plays, a press or a
// release whose control names no button of the scene, and a wait still waiting when the run
// ends, are errors that name the line too and fail the run: a script exists to test with,
// and a line that silently does nothing would let a broken test pass.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/clock.hpp"
#include "engine/core/result.hpp"
#include "engine/input/scripted_input.hpp"
#include "file_access.hpp"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace app {

struct ScriptAction {
  enum class Kind { input, press, release, joystick, mouse_look, wait };
  enum class Wait { screen, scene, menu_screen };
  engine::Ticks at = 0;
  Kind kind = Kind::input;
  engine::InputEvent event;    // input
  std::string control;         // press, release
  glm::vec2 deflection{0.0f};  // joystick
  bool on = false;             // mouse_look
  Wait wait = Wait::screen;    // wait: for what, and which number
  int wait_for = 0;
  int line = 0;
};

// Parses a script; the error names the file and the line.
engine::Result<std::vector<ScriptAction>> parse_script(const std::string& text, const std::string& file_name);
// Reads and parses a script file: a regular file of at most kMaxInputFileBytes.
engine::Result<std::vector<ScriptAction>> load_script(const std::filesystem::path& file);

// Applies a script to a running game, frame by frame.
class ScriptPlayer {
 public:
  // `file_name` names the script in the errors.
  explicit ScriptPlayer(std::vector<ScriptAction> actions, std::string file_name = "script");
  // Applies every action due at or before `now` (the unscaled time of the coming frame).
  // Stops at the first line that fails (see failure()).
  void apply_due(engine::Ticks now, engine::Engine& engine, engine::Input& input);
  bool finished() const { return next_ >= actions_.size(); }
  // The line that could not be played, naming the file and the line; empty while all is well.
  const std::string& failure() const { return failure_; }
  // At the end of the run: failure(), or else the wait that was due and never ended (a run
  // that ends before a wait is due has simply not played that far).
  std::string failure_at_end(engine::Ticks now) const;

 private:
  std::vector<ScriptAction> actions_;
  std::string file_name_;
  std::string failure_;
  std::size_t next_ = 0;
  engine::Ticks offset_ = 0;  // how far the waits have pushed the later lines
  bool joystick_held_ = false;
  glm::vec2 joystick_centre_{0.0f};
  std::optional<glm::vec2> joystick_move_;  // the thumb's move, one frame after it landed
};

// Writes what a person does in the window as script lines (the same format).
class ScriptRecorder {
 public:
  // Refuses what open_output_file refuses; `keep` are files the record must not overwrite.
  static engine::Result<std::unique_ptr<ScriptRecorder>> open(const std::filesystem::path& file, const KeptFiles& keep = {});
  // One action line at `seconds` of play, e.g. write(1.25, "key_down W"). A failed write is
  // logged once; play goes on.
  void write(double seconds, const std::string& action);

 private:
  ScriptRecorder(FilePtr f, std::filesystem::path name) : file_(std::move(f)), name_(std::move(name)) {}
  FilePtr file_;
  std::filesystem::path name_;
  bool write_failed_ = false;
};

}  // namespace app
