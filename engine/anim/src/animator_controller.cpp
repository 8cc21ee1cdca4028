/*
 * Looks up the parts of a controller by name and checks the asset for mistakes. The lookups scan
 * in order and return pointers into the controller's own vectors, or null; problems() uses them to
 * test the names that transitions refer to.
 */
#include "engine/anim/animator_controller.hpp"

namespace engine {

// The first state of a repeated name wins. The pointer holds only while the vector is unchanged,
// and callers may subtract the vector's start from it to get an index.
const AnimState* AnimatorController::find_state(std::string_view state_name) const {
  for (const AnimState& s : states) {
    if (s.name == state_name) return &s;
  }
  return nullptr;
}

const PoseOverlay* AnimatorController::find_overlay(std::string_view overlay_name) const {
  for (const PoseOverlay& o : overlays) {
    if (o.name == overlay_name) return &o;
  }
  return nullptr;
}

const AnimParameter* AnimatorController::find_parameter(std::string_view parameter_name) const {
  for (const AnimParameter& p : parameters) {
    if (p.name == parameter_name) return &p;
  }
  return nullptr;
}

// Gathers all findings instead of stopping at the first, and changes nothing; the caller decides
// what to do with them.
std::vector<std::string> AnimatorController::problems() const {
  std::vector<std::string> found;
  const std::string where = "controller '" + name + "': ";
  if (states.empty()) found.push_back(where + "has no states");
  if (!default_state.empty() && find_state(default_state) == nullptr) {
    found.push_back(where + "default state '" + default_state + "' does not exist");
  }
  for (const AnimState& s : states) {
    // Written as "not above 0" so that a NaN length is reported too.
    if (!(s.length_seconds > 0.0f)) found.push_back(where + "state '" + s.name + "' needs a length above 0");
  }
  for (const PoseOverlay& o : overlays) {
    if (!(o.length_seconds > 0.0f)) found.push_back(where + "overlay '" + o.name + "' needs a length above 0");
  }
  for (const AnimTransition& t : transitions) {
    // Named only when there is a problem: every animator checks its controller as it wakes.
    auto which = [&t] {
      return "transition '" + (t.from.empty() ? std::string("any state") : t.from) + "' -> '" + t.to + "'";
    };
    if (!t.from.empty() && find_state(t.from) == nullptr) found.push_back(where + which() + ": no state '" + t.from + "'");
    if (find_state(t.to) == nullptr) found.push_back(where + which() + ": no state '" + t.to + "'");
    // Such a transition would fire at the first test, since an empty condition list holds.
    if (t.conditions.empty() && !t.exit_time) found.push_back(where + which() + " has neither a condition nor an exit time");
    for (const Condition& c : t.conditions) {
      const AnimParameter* p = find_parameter(c.parameter);
      if (p == nullptr) {
        found.push_back(where + which() + ": no parameter '" + c.parameter + "'");
      } else if ((c.mode == ConditionMode::trigger) != (p->kind == ParameterKind::trigger)) {
        found.push_back(where + which() + ": parameter '" + c.parameter + "' is used as the wrong kind");
      }
    }
  }
  return found;
}

}  // namespace engine
