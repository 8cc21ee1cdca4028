#pragma once
// An animation controller asset, written in code: named bool and trigger parameters, named
// states with a length, and transitions between them. Shared (read-only) by every animator
// that uses it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Animator;
struct AnimState;

enum class ParameterKind { boolean, trigger };

struct AnimParameter {
  std::string name{};
  ParameterKind kind = ParameterKind::boolean;
  bool default_value = false;
};

// One key of a part's procedural motion, at a normalised time of its state.
struct PoseKey {
  float time = 0.0f;                 // [Limit: 0..1], keys in increasing time
  glm::vec3 offset{0.0f};            // added to the part's rest position [Units: local]
  glm::vec3 rotation_degrees{0.0f};  // Euler angles (X, then Y, then Z) on top of the rest rotation
};

// The motion of one named child object (found by name below the animator's object).
struct PartTrack {
  std::string part{};
  std::vector<PoseKey> keys{};  // smoothly interpolated; before the first / after the last key they hold
};

// Runs when its state is entered (the hook a state's sound uses).
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void on_state_enter(Animator& animator, const AnimState& state) = 0;
};

struct AnimState {
  std::string name{};
  float length_seconds = 1.0f;  // [Limit: > 0]
  bool loop = false;
  float speed = 1.0f;
  std::vector<PartTrack> pose{};
  // Every animator makes its own behaviours from these factories.
  std::vector<std::function<std::unique_ptr<StateBehaviour>()>> behaviours{};
};

// A short motion added on top of whatever the states pose (a flinch, a recoil), played on
// demand by game code. It reads and writes no parameter and never changes the state: its
// keys are added to the blended pose of the states for its length, then it ends. Its keys
// should start and end at zero so that it fades in and out of the pose below it.
struct PoseOverlay {
  std::string name{};
  float length_seconds = 0.35f;   // [Limit: > 0]
  std::vector<PartTrack> pose{};  // over normalised time 0..1 of the overlay
};

enum class ConditionMode { is_true, is_false, trigger };

struct Condition {
  std::string parameter{};
  ConditionMode mode = ConditionMode::is_true;
};

struct AnimTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<Condition> conditions{};  // all must hold
  std::optional<float> exit_time{};     // normalised time of `from` at or after which it may fire
  float blend_seconds = 0.1f;           // the destination becomes current when the blend ends
  bool to_self = false;                 // an any-state transition may re-enter its destination
};

struct AnimatorController {
  std::string name;
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::string default_state;  // empty: the first state
  std::vector<AnimTransition> transitions;
  std::vector<PoseOverlay> overlays;  // played by name with Animator::play_overlay

  const AnimState* find_state(std::string_view state_name) const;
  const PoseOverlay* find_overlay(std::string_view overlay_name) const;
  const AnimParameter* find_parameter(std::string_view parameter_name) const;
  // Programming mistakes in the asset (unknown names in transitions, a transition with neither
  // a condition nor an exit time): one message each, empty when the asset is sound.
  std::vector<std::string> problems() const;
};

}  // namespace engine
