#pragma once
// Scripted input for tests and headless runs: events at exact times of the run.
//
// Times are unscaled (real) seconds since the engine started, so a script keeps going when
// the game's time scale is 0. An event at time t is delivered before the first frame whose
// unscaled time is at or past t.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/clock.hpp"
#include "engine/input/input.hpp"

namespace engine {

struct InputEvent {
  enum class Type {
    key_down,
    key_up,
    pointer_move,
    pointer_delta,
    button_down,
    button_up,
    touch_down,
    touch_move,
    touch_up,
  };
  Type type = Type::key_down;
  Key key = Key::Count;
  PointerButton button = PointerButton::Left;
  int touch_id = 0;
  glm::vec2 position{0.0f};  // pointer_move, touch_*: where; pointer_delta: how far
};

// Delivers one event to `input`.
void deliver(const InputEvent& event, Input& input);

class ScriptedInput {
 public:
  // Adds `event` at `at_seconds`; events at the same time keep the order they were added in.
  void add(double at_seconds, const InputEvent& event);
  // Delivers every event due at or before `now` that has not been delivered yet.
  void deliver_due(Ticks now, Input& input);
  bool finished() const { return next_ >= events_.size(); }
  std::size_t size() const { return events_.size(); }

 private:
  struct Timed {
    Ticks at;
    InputEvent event;
  };
  std::vector<Timed> events_;  // sorted by time, stable
  std::size_t next_ = 0;
};

}  // namespace engine
