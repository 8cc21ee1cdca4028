#include "engine/input/scripted_input.hpp"

#include <algorithm>

namespace engine {

void deliver(const InputEvent& e, Input& input) {
  using T = InputEvent::Type;
  switch (e.type) {
    // A script's key or button is pressed at its place on the keyboard or mouse too, as the
    // desktop shell says for what the player presses (a settings screen binds by position).
    case T::key_down:
      input.pressed_by_position(e.key);
      input.key_down(e.key);
      break;
    case T::key_up: input.key_up(e.key); break;
    case T::pointer_move: input.pointer_move(e.position); break;
    case T::pointer_delta: input.pointer_delta(e.position); break;
    case T::button_down:
      input.pressed_by_position(e.button);
      input.pointer_button(e.button, true);
      break;
    case T::button_up: input.pointer_button(e.button, false); break;
    case T::touch_down: input.touch_down(e.touch_id, e.position); break;
    case T::touch_move: input.touch_move(e.touch_id, e.position); break;
    case T::touch_up: input.touch_up(e.touch_id, e.position); break;
  }
}

void ScriptedInput::add(double at_seconds, const InputEvent& event) {
  const Ticks at = seconds_to_ticks(at_seconds);
  // The search starts at next_, so an event added for a time already past lands among the
  // undelivered ones and goes out with the next call. upper_bound places it after events of equal
  // time.
  auto it = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), at,
                             [](Ticks t, const Timed& timed) { return t < timed.at; });
  events_.insert(it, Timed{at, event});
}

void ScriptedInput::deliver_due(Ticks now, Input& input) {
  while (next_ < events_.size() && events_[next_].at <= now) {
    deliver(events_[next_].event, input);
    ++next_;
  }
}

}  // namespace engine
