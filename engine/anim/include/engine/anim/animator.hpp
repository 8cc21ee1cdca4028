#pragma once
// The animator component: runs an AnimatorController on layer 0 and poses the named child
// parts of its object.
//
// Parameters and "play" requests written during a frame are evaluated in the animator's
// late_update of that frame (after every update), so a state change shows to the state
// queries from the next frame on. Asking for an unknown parameter or state logs an error
// once, naming the controller and the name, and is otherwise ignored.
//
// The animator owns the local position and rotation of the parts its states and overlays
// name: each evaluation sets them to their rest (as they were at awake) plus the pose. A part
// that nothing poses in a frame and that was already left at rest is not written again.
//
// Overlays (`play_overlay`) are added on top of the states' pose in the same evaluation; they
// touch no parameter and no state, so the rules that read the state machine never see them.

#include <cstdint>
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

  void set_bool(std::string_view name, bool value);
  // The index of a parameter, for the call below that skips the look-up by name in a
  // component that sets it every frame; -1 when the controller has none of that name.
  int parameter_id(std::string_view name) const;
  // As set_bool by name; an id of -1 is ignored (its name was reported by parameter_id).
  void set_bool(int parameter_id, bool value) {
    const auto i = static_cast<std::size_t>(parameter_id);
    if (parameter_id >= 0 && i < values_.size() && is_bool_[i] != 0) {
      values_[i] = value;
    } else if (parameter_id >= 0 && i < values_.size()) {
      report_not_bool(i);
    }
  }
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

  // Plays the controller's overlay `name` once from its start, its keys scaled by `weight`
  // (1: as written, -1: mirrored), on top of the pose of the states, from this frame's
  // evaluation for its length. Playing one that is playing restarts it with the new weight;
  // different overlays add up.
  void play_overlay(std::string_view name, float weight = 1.0f);
  // True from the frame's evaluation that starts it until the one at which its length is up.
  bool overlay_playing(std::string_view name) const;

 protected:
  void awake() override;
  void late_update() override;

 private:
  struct Part {
    Handle<Object> object;
    glm::vec3 rest_position{0.0f};
    glm::quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool rest_is_identity = true;
    bool at_rest = true;  // left at rest by the last evaluation (or never posed)
  };
  // One track of a state or an overlay, bound to its part: flat, so that posing walks one array.
  struct TrackBinding {
    std::uint32_t part;       // index into parts_
    std::uint32_t key_count;  // at least one
    const PoseKey* keys;      // the track's keys, in the controller this animator holds
    bool moves;               // some key has an offset: most tracks only turn their part
  };
  struct TrackRange {
    std::uint32_t begin = 0;  // into tracks_
    std::uint32_t end = 0;
  };
  // A transition with its names resolved to indices once, at awake.
  struct PlayingOverlay {
    std::size_t overlay;  // index into the controller's overlays
    float seconds = 0.0f;
    float weight = 1.0f;
    bool started = false;  // its first evaluation poses it at its start
  };
  struct BoundCondition {
    int parameter;  // index into values_, -1 for a name the controller lacks (never true)
    ConditionMode mode;
  };
  struct BoundTransition {
    const AnimTransition* transition;
    int from;                        // state index; -1 from any state, -2 from a state the controller lacks
    int to;                          // state index, -1 for a state the controller lacks
    std::uint32_t conditions_begin;  // its conditions: conditions_[begin, end)
    std::uint32_t conditions_end;
  };

  void report_unknown(std::string_view kind, std::string_view name) const;
  void report_not_bool(std::size_t parameter) const;
  int parameter_index(std::string_view name) const;  // -1 when unknown
  int state_index(const AnimState& state) const;
  void enter(const AnimState& state);
  bool conditions_hold(const BoundTransition& t) const;
  void consume_triggers(const BoundTransition& t);
  void start_transition(const BoundTransition& t, const AnimState& to);
  void evaluate(float dt);
  void apply_pose();
  void accumulate(const AnimState& state, float normalized, float weight);
  void add_track(const TrackBinding& b, float t, float weight);
  TrackRange bind(const std::vector<PartTrack>& pose);
  void advance_overlays(float dt);

  std::vector<char> values_;   // by parameter index (the first parameter of each name)
  std::vector<char> is_bool_;  // by parameter index: set_bool by id checks it every frame
  std::vector<BoundTransition> transitions_;
  // Every transition's conditions in one array, so that testing them each frame reads one
  // block of memory instead of a block for each transition.
  std::vector<BoundCondition> conditions_;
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
  std::vector<TrackBinding> tracks_;        // every state's and overlay's, each one's together
  std::vector<TrackRange> state_tracks_;    // by state index
  std::vector<TrackRange> overlay_tracks_;  // by overlay index
  std::vector<PlayingOverlay> overlays_playing_;
  // Scratch, one per part: what this evaluation's states and overlays add up to.
  struct PartPose {
    glm::vec3 offset{0.0f};
    glm::vec3 angles{0.0f};
    bool posed = false;  // a state or overlay moved the part
  };
  std::vector<PartPose> poses_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // by state index
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
