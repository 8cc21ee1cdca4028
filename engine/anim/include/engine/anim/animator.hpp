#pragma once
// The animator component: runs an AnimatorController on layer 0 and poses the named child
// parts of its object.
//
// Parameters and "play" requests written during a frame are evaluated in the animator's
// late_update of that frame (after every update), so a state change shows to the state
// queries from the next frame on. Asking for an unknown parameter or state logs an error
// once, naming the controller and the name, and is otherwise ignored.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class Object;

class Animator : public Component {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;  // playback speed of every state
  // This frame only, cleared by the evaluation: the parts stay where they are, while states,
  // parameters, times and state behaviours run exactly as ever. A pose depends on the state
  // and its time alone, so the next evaluation without it puts the parts where they would
  // have been. For a body whose parts nobody can see or touch. [Default: false]
  bool hold_pose = false;

  void set_bool(std::string_view name, bool value);
  // The index of a parameter, for the call below that skips the look-up by name in a
  // component that sets it every frame; -1 when the controller has none of that name.
  int parameter_id(std::string_view name) const;
  // As set_bool by name; an id of -1 is ignored (its name was reported by parameter_id).
  void set_bool(int parameter_id, bool value);
  bool get_bool(std::string_view name) const;
  // Sets the trigger; it stays set until a transition consumes it (or reset_trigger).
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool trigger_set(std::string_view name) const;

  // Jumps to `state` on layer 0 and plays it from its start, whatever was playing (the same
  // state included), at the next evaluation.
  void play(std::string_view state);
  // True when the current state of layer 0 has this name. During a blend the current state
  // is still the one being left.
  bool is_state(std::string_view state) const;
  const std::string& current_state() const;
  // Normalised time of the current state: 0 at its start, 1 at its end (looping states go on).
  float normalized_time() const { return normalized_time_; }
  bool in_transition() const { return next_ != nullptr; }

 protected:
  void awake() override;
  void late_update() override;

 private:
  struct Part {
    Handle<Object> object;
    glm::vec3 rest_position{0.0f};
    glm::quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct TrackBinding {
    std::size_t part;  // index into parts_
    const PartTrack* track;
  };
  // A transition with its names resolved to indices once, at awake.
  struct BoundCondition {
    int parameter;  // index into values_, -1 for a name the controller lacks (never true)
    ConditionMode mode;
  };
  struct BoundTransition {
    const AnimTransition* transition;
    int from;  // state index; -1 from any state, -2 from a state the controller lacks
    int to;    // state index, -1 for a state the controller lacks
    std::vector<BoundCondition> conditions;
  };

  void report_unknown(std::string_view kind, std::string_view name) const;
  int parameter_index(std::string_view name) const;  // -1 when unknown
  int state_index(const AnimState& state) const;
  void enter(const AnimState& state);
  bool conditions_hold(const BoundTransition& t) const;
  void consume_triggers(const BoundTransition& t);
  void start_transition(const BoundTransition& t, const AnimState& to);
  void evaluate(float dt);
  void apply_pose();
  void accumulate(const AnimState& state, float normalized, float weight);

  std::vector<char> values_;  // by parameter index (the first parameter of each name)
  std::vector<BoundTransition> transitions_;
  const AnimState* current_ = nullptr;
  const AnimState* next_ = nullptr;  // the destination of a running blend
  float state_seconds_ = 0.0f;
  float normalized_time_ = 0.0f;
  float next_seconds_ = 0.0f;
  float blend_elapsed_ = 0.0f;
  float blend_length_ = 0.0f;
  std::string pending_play_;
  bool has_pending_play_ = false;
  std::vector<Part> parts_;
  std::vector<std::vector<TrackBinding>> bindings_;  // by state index
  std::vector<glm::vec3> pose_offsets_;  // scratch, one per part
  std::vector<glm::vec3> pose_angles_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // by state index
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
