/*
 * Plays a controller's states on an object and writes the resulting motion to its named child
 * objects. awake() turns the names in the controller into indices: parameter slots, transitions,
 * and tracks over a shared list of parts. Setters, play() and play_overlay() only record requests;
 * late_update() acts on them, in a fixed order: state and transitions, overlay clocks, then the
 * pose. States and overlays add weighted keys into one pose entry per part, which is then put on
 * top of the part's rest pose. Indices and key pointers refer into the controller, so its vectors
 * must not change after awake().
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace engine {
namespace {

// current_state() returns a reference, so the name for "no state" has to outlive the call.
const std::string kNoState;

// Eases with no speed at either end: 0, 0.25, 0.5 and 1 give 0, 0.15625, 0.5 and 1.
float smooth(float u) { return u * u * (3.0f - 2.0f * u); }

// The cosine and sine of half of `degrees`, without computing them for an axis that does not
// turn (cos(0) and sin(0) are exact, so the result is the same to the bit).
void half_angle(float degrees, float& c, float& s) {
  // c and s are left as they were, so the caller must have set them to 1 and 0.
  if (degrees == 0.0f) return;
  const float half = glm::radians(degrees) * 0.5f;
  c = std::cos(half);
  s = std::sin(half);
}

// glm::quat(euler): most tracks turn about one or two axes, and this runs for every posed
// part of every animator in every frame.
glm::quat euler_quat(const glm::vec3& degrees) {
  glm::vec3 c(1.0f);
  glm::vec3 s(0.0f);
  half_angle(degrees.x, c.x, s.x);
  half_angle(degrees.y, c.y, s.y);
  half_angle(degrees.z, c.z, s.z);
  return glm::quat(c.x * c.y * c.z + s.x * s.y * s.z, s.x * c.y * c.z - c.x * s.y * s.z, c.x * s.y * c.z + s.x * c.y * s.z,
                   c.x * c.y * s.z - s.x * s.y * c.z);
}

// The keys on either side of `t` and how far `t` is between them (smoothed); outside the keys
// both are the nearest one. `keys` is not empty.
struct Between {
  const PoseKey* a;
  const PoseKey* b;
  float u;
};

// Takes the first key at or after t as b. With keys at 0, 0.5 and 1, t = 0.25 gives the first two
// and u = 0.5. Two keys at the same time make a jump: t at that time still ends on the first of
// them, and any later t starts from the second.
Between between(const PoseKey* keys, std::uint32_t count, float t) {
  if (t <= keys[0].time) return {keys, keys, 0.0f};
  for (std::uint32_t i = 1; i < count; ++i) {
    if (t <= keys[i].time) {
      const PoseKey& a = keys[i - 1];
      const PoseKey& b = keys[i];
      const float span = b.time - a.time;
      return {&a, &b, span > 0.0f ? smooth((t - a.time) / span) : 1.0f};
    }
  }
  return {&keys[count - 1], &keys[count - 1], 0.0f};
}

}  // namespace

Animator::Animator() = default;
Animator::Animator(std::shared_ptr<const AnimatorController> c) : controller(std::move(c)) {}
Animator::~Animator() = default;

// Logs each kind and name once per animator, so a wrong name asked for in every frame does not
// flood the log.
void Animator::report_unknown(std::string_view kind, std::string_view name) const {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (reported_.count(key) != 0) return;
  reported_.insert(key);
  log::error("animator on '" + object().name() + "': controller '" + (controller ? controller->name : "<none>") +
             "' has no " + std::string(kind) + " '" + std::string(name) + "'");
}

// The lookup returns a pointer into the parameter vector, so its distance from the start is the
// index. -1 stands for an unknown name or no controller.
int Animator::parameter_index(std::string_view name) const {
  if (!controller) return -1;
  const AnimParameter* p = controller->find_parameter(name);
  return p == nullptr ? -1 : static_cast<int>(p - controller->parameters.data());
}

// `state` must be the element in controller->states itself; a copy would give a meaningless index.
int Animator::state_index(const AnimState& state) const { return static_cast<int>(&state - controller->states.data()); }

void Animator::awake() {
  if (!controller || controller->states.empty()) {
    report_unknown("states", "(any)");
    return;
  }
  for (const std::string& problem : controller->problems()) log::error(problem);
  values_.assign(controller->parameters.size(), 0);
  is_bool_.assign(controller->parameters.size(), 0);
  for (std::size_t i = 0; i < controller->parameters.size(); ++i) {
    is_bool_[i] = controller->parameters[i].kind == ParameterKind::boolean;
  }
  // Both entries of a repeated name resolve to the first one's slot. If "open" is at 0 and 2,
  // entry 2 writes slot 0 first and entry 0 then overwrites it.
  for (std::size_t i = controller->parameters.size(); i-- > 0;) {  // the first of a name wins
    const AnimParameter& p = controller->parameters[i];
    values_[static_cast<std::size_t>(parameter_index(p.name))] = p.default_value;
  }
  for (const AnimTransition& t : controller->transitions) {
    // The conditions of all transitions lie in one array; each transition keeps the half-open
    // range [begin, end) of its own.
    const auto first_condition = static_cast<std::uint32_t>(conditions_.size());
    for (const Condition& c : t.conditions) conditions_.push_back({parameter_index(c.parameter), c.mode});
    BoundTransition bound{&t, -1, -1, first_condition, static_cast<std::uint32_t>(conditions_.size())};
    if (!t.from.empty()) {
      const AnimState* from = controller->find_state(t.from);
      // -1 means any state, so a start state that does not exist needs another value: -2 matches
      // neither pass in evaluate(), and the transition never fires.
      bound.from = from == nullptr ? -2 : state_index(*from);
    }
    if (const AnimState* to = controller->find_state(t.to)) bound.to = state_index(*to);
    transitions_.push_back(bound);
  }
  state_tracks_.resize(controller->states.size());
  behaviours_.resize(controller->states.size());
  current_ = controller->default_state.empty() ? &controller->states.front()
                                               : controller->find_state(controller->default_state);
  if (current_ == nullptr) current_ = &controller->states.front();

  for (const AnimState& state : controller->states) {
    auto& made = behaviours_[static_cast<std::size_t>(state_index(state))];
    for (const auto& factory : state.behaviours) made.push_back(factory());
    state_tracks_[static_cast<std::size_t>(state_index(state))] = bind(state.pose);
  }
  overlay_tracks_.resize(controller->overlays.size());
  for (std::size_t i = 0; i < controller->overlays.size(); ++i) overlay_tracks_[i] = bind(controller->overlays[i].pose);
  // Binding adds to parts_, so the poses can be sized only after the last state and overlay are
  // bound.
  poses_.resize(parts_.size());
  // Comes last because the state's behaviours receive this animator and may use its parameters,
  // overlays and tracks.
  enter(*current_);
}

// Appends the tracks of one state or overlay to tracks_ and returns their range. A part that is
// already known by name is reused, so everything that moves it adds into the same pose entry.
// Ranges and part numbers are indices because both vectors may still grow.
Animator::TrackRange Animator::bind(const std::vector<PartTrack>& pose) {
  TrackRange range{static_cast<std::uint32_t>(tracks_.size()), 0};
  for (const PartTrack& track : pose) {
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) {
      const Object* o = p.object.get();
      return o != nullptr && o->name() == track.part;
    });
    std::size_t index = 0;
    if (it != parts_.end()) {
      index = static_cast<std::size_t>(it - parts_.begin());
    } else {
      Object* found = object().name() == track.part ? &object() : object().find_child(track.part);
      if (found == nullptr) {
        report_unknown("part", track.part);
        continue;
      }
      // The pose at the time of binding becomes the rest pose that keys are added to, so the
      // object must stand at rest when the animator wakes.
      const glm::quat rest = found->local_rotation();
      parts_.push_back(Part{found->handle(), found->local_position(), rest, rest == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
      index = parts_.size() - 1;
    }
    // A track that only turns its part lets add_track() skip the offset sum.
    const bool moves = std::any_of(track.keys.begin(), track.keys.end(),
                                   [](const PoseKey& k) { return k.offset != glm::vec3(0.0f); });
    if (track.keys.empty()) continue;  // poses nothing
    tracks_.push_back(TrackBinding{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(track.keys.size()),
                                   track.keys.data(), moves});
  }
  range.end = static_cast<std::uint32_t>(tracks_.size());
  return range;
}

void Animator::set_bool(std::string_view name, bool value) {
  const int i = parameter_index(name);
  // values_ is filled in awake(), so the size test turns away a call made before it, even for a
  // name the controller has.
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size() ||
      controller->parameters[static_cast<std::size_t>(i)].kind != ParameterKind::boolean) {
    report_unknown("bool parameter", name);
    return;
  }
  values_[static_cast<std::size_t>(i)] = value;
}

// Accepts both kinds of parameter. The index stays the same as long as the controller's parameters
// do.
int Animator::parameter_id(std::string_view name) const {
  const int i = parameter_index(name);
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) {
    report_unknown("parameter", name);
    return -1;
  }
  return i;
}

void Animator::report_not_bool(std::size_t parameter) const {
  report_unknown("bool parameter", controller->parameters[parameter].name);
}

// Does not check the kind, which is what lets trigger_set() read a trigger through it.
bool Animator::get_bool(std::string_view name) const {
  const int i = parameter_index(name);
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) {
    report_unknown("bool parameter", name);
    return false;
  }
  return values_[static_cast<std::size_t>(i)] != 0;
}

// A trigger stays set until a transition that uses it starts or it is reset; setting it twice
// before then counts once.
void Animator::set_trigger(std::string_view name) {
  const int i = parameter_index(name);
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size() ||
      controller->parameters[static_cast<std::size_t>(i)].kind != ParameterKind::trigger) {
    report_unknown("trigger parameter", name);
    return;
  }
  values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::reset_trigger(std::string_view name) {
  const int i = parameter_index(name);
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) {
    report_unknown("trigger parameter", name);
    return;
  }
  values_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::trigger_set(std::string_view name) const { return get_bool(name); }

// Only stores the name. The next evaluate() makes the switch, and of several calls before it the
// last one wins.
void Animator::play(std::string_view state) {
  if (!controller || controller->find_state(state) == nullptr) {
    report_unknown("state", state);
    return;
  }
  pending_play_ = std::string(state);
  has_pending_play_ = true;
}

void Animator::play_overlay(std::string_view name, float weight) {
  const PoseOverlay* o = controller ? controller->find_overlay(name) : nullptr;
  if (o == nullptr) {
    report_unknown("overlay", name);
    return;
  }
  const auto index = static_cast<std::size_t>(o - controller->overlays.data());
  for (PlayingOverlay& p : overlays_playing_) {
    // An overlay is in the list at most once: playing it again restarts it with the new weight
    // instead of adding it twice.
    if (p.overlay == index) {
      p = PlayingOverlay{index, 0.0f, weight, false};
      return;
    }
  }
  overlays_playing_.push_back(PlayingOverlay{index, 0.0f, weight, false});
}

bool Animator::overlay_playing(std::string_view name) const {
  const PoseOverlay* o = controller ? controller->find_overlay(name) : nullptr;
  if (o == nullptr) {
    report_unknown("overlay", name);
    return false;
  }
  const auto index = static_cast<std::size_t>(o - controller->overlays.data());
  return std::any_of(overlays_playing_.begin(), overlays_playing_.end(),
                     [&](const PlayingOverlay& p) { return p.overlay == index; });
}

void Animator::advance_overlays(float dt) {
  // Goes backwards so that erasing an entry does not shift one that is still to be visited.
  for (std::size_t i = overlays_playing_.size(); i-- > 0;) {
    PlayingOverlay& p = overlays_playing_[i];
    // The first update after play_overlay() adds no time, so the overlay is posed at its start.
    // With a length of 0.35 s and steps of 0.1 s it is posed at 0, 0.1, 0.2 and 0.3 s, and removed
    // at 0.4 s before it is posed again.
    if (p.started) p.seconds += dt * speed;
    p.started = true;
    if (p.seconds >= controller->overlays[p.overlay].length_seconds) {
      overlays_playing_.erase(overlays_playing_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// During a blend this still answers for the state being left; the destination counts once the
// blend ends.
bool Animator::is_state(std::string_view state) const {
  if (controller && controller->find_state(state) == nullptr) report_unknown("state", state);
  return current_ != nullptr && current_->name == state;
}

const std::string& Animator::current_state() const { return current_ != nullptr ? current_->name : kNoState; }

// Switches at once and drops a running blend. The clocks are reset before the behaviours run, so
// they see the new state at time 0.
void Animator::enter(const AnimState& state) {
  current_ = &state;
  next_ = nullptr;
  state_seconds_ = 0.0f;
  normalized_time_ = 0.0f;
  for (auto& behaviour : behaviours_[static_cast<std::size_t>(state_index(state))]) behaviour->on_state_enter(*this, state);
}

// With no conditions the result is true, which leaves the exit time alone to decide.
bool Animator::conditions_hold(const BoundTransition& t) const {
  for (std::uint32_t i = t.conditions_begin; i < t.conditions_end; ++i) {
    const BoundCondition& c = conditions_[i];
    // An unknown parameter reads as false.
    const bool value = c.parameter >= 0 && values_[static_cast<std::size_t>(c.parameter)] != 0;
    // is_false fails on a true value, the other two modes on a false one; a trigger is tested just
    // like is_true.
    if ((c.mode == ConditionMode::is_false) == value) return false;
  }
  return true;
}

// Clears only the triggers of the transition that fires; others stay set for a later one.
void Animator::consume_triggers(const BoundTransition& t) {
  for (std::uint32_t i = t.conditions_begin; i < t.conditions_end; ++i) {
    const BoundCondition& c = conditions_[i];
    if (c.mode == ConditionMode::trigger && c.parameter >= 0) values_[static_cast<std::size_t>(c.parameter)] = 0;
  }
}

void Animator::start_transition(const BoundTransition& t, const AnimState& to) {
  // Done before any behaviour runs, so a trigger that a behaviour sets on entry is not wiped.
  consume_triggers(t);
  // Without a blend length the switch is immediate, which also keeps apply_pose() from dividing by
  // zero.
  if (!(t.transition->blend_seconds > 0.0f)) {
    enter(to);
    return;
  }
  next_ = &to;
  next_seconds_ = 0.0f;
  blend_elapsed_ = 0.0f;
  blend_length_ = t.transition->blend_seconds;
  // The destination's behaviours run as the blend starts, not again when it ends.
  for (auto& behaviour : behaviours_[static_cast<std::size_t>(state_index(to))]) behaviour->on_state_enter(*this, to);
}

void Animator::evaluate(float dt) {
  if (has_pending_play_) {
    // Cleared before enter(), so a play() made by a behaviour on entry stays pending for the next
    // update.
    has_pending_play_ = false;
    if (const AnimState* s = controller->find_state(pending_play_)) enter(*s);
    return;
  }
  state_seconds_ += dt * speed * current_->speed;
  normalized_time_ = state_seconds_ / current_->length_seconds;
  if (next_ != nullptr) {
    next_seconds_ += dt * speed * next_->speed;
    // Blends run on plain clock time: a speed of 0 freezes the motion, but the blend still
    // finishes.
    blend_elapsed_ += dt;
    if (blend_elapsed_ >= blend_length_) {
      current_ = next_;
      next_ = nullptr;
      // The destination keeps the time it has played while blending, so its motion runs on without
      // a jump.
      state_seconds_ = next_seconds_;
      normalized_time_ = state_seconds_ / current_->length_seconds;
    }
    return;  // one transition at a time
  }
  auto may_fire = [&](const BoundTransition& t) {
    // The time is not wrapped for loops: an exit time of 2 waits for two full rounds, and once
    // passed it stays passed until the state is left.
    if (t.transition->exit_time && normalized_time_ < *t.transition->exit_time) return false;
    return conditions_hold(t);
  };
  const int current = state_index(*current_);
  // Transitions from any state are tested first, then those of the current state, in order.
  for (const BoundTransition& t : transitions_) {
    // Without the test against the current state, a bool that stays true would re-enter its
    // destination in every update.
    if (t.from != -1 || t.to < 0 || (t.to == current && !t.transition->to_self)) continue;
    if (may_fire(t)) {
      start_transition(t, controller->states[static_cast<std::size_t>(t.to)]);
      return;
    }
  }
  for (const BoundTransition& t : transitions_) {
    if (t.from != current || t.to < 0) continue;
    if (may_fire(t)) {
      start_transition(t, controller->states[static_cast<std::size_t>(t.to)]);
      return;
    }
  }
}

// Angles are summed as plain degrees and become a quaternion only in apply_pose(). If the state
// being left turns a part by 30 and the next does not pose it, a blend at 0.25 gives 30 * 0.75 =
// 22.5, so the part eases back to rest.
void Animator::add_track(const TrackBinding& b, float t, float weight) {
  const Between k = between(b.keys, b.key_count, t);
  PartPose& pose = poses_[b.part];
  if (b.moves) pose.offset += (k.a->offset + (k.b->offset - k.a->offset) * k.u) * weight;
  pose.angles += (k.a->rotation_degrees + (k.b->rotation_degrees - k.a->rotation_degrees) * k.u) * weight;
  pose.posed = true;
}

void Animator::accumulate(const AnimState& state, float normalized, float weight) {
  // A time of 2.25 becomes 0.25 in a loop; otherwise it becomes 1, which holds the end of the
  // motion.
  const float t = state.loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
  const TrackRange r = state_tracks_[static_cast<std::size_t>(state_index(state))];
  for (std::uint32_t i = r.begin; i < r.end; ++i) add_track(tracks_[i], t, weight);
}

void Animator::apply_pose() {
  if (parts_.empty()) return;
  std::fill(poses_.begin(), poses_.end(), PartPose{});
  if (next_ != nullptr) {
    // The two weights sum to 1: 0.025 s into a blend of 0.1 s, the old state counts 0.75 and the
    // new one 0.25.
    const float w = std::clamp(blend_elapsed_ / blend_length_, 0.0f, 1.0f);
    accumulate(*current_, normalized_time_, 1.0f - w);
    accumulate(*next_, next_seconds_ / next_->length_seconds, w);
  } else {
    accumulate(*current_, normalized_time_, 1.0f);
  }
  // Overlay weights come on top of the states' full weight, so an overlay does not weaken the pose
  // below it.
  for (const PlayingOverlay& p : overlays_playing_) {
    const float t = std::clamp(p.seconds / controller->overlays[p.overlay].length_seconds, 0.0f, 1.0f);
    const TrackRange r = overlay_tracks_[p.overlay];
    for (std::uint32_t i = r.begin; i < r.end; ++i) add_track(tracks_[i], t, p.weight);
  }
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    Part& part = parts_[i];
    const PartPose& pose = poses_[i];
    const bool posed = pose.posed;
    if (!posed && part.at_rest) continue;  // nothing moves it, and it stands at rest already
    // A part that is no longer posed is written once more, with zero offset and angles, to return
    // it to rest. After that it is left alone until something poses it again.
    part.at_rest = !posed;
    Object* o = part.object.get();
    if (o == nullptr) continue;
    const glm::quat turn = euler_quat(pose.angles);
    // The turn is on the right of the product, so it acts about the part's own axes at rest.
    o->set_local_pose(part.rest_position + pose.offset, part.rest_is_identity ? turn : part.rest_rotation * turn);
  }
}

void Animator::late_update() {
  if (current_ == nullptr) return;
  const auto dt = static_cast<float>(engine().clock().delta_seconds());
  evaluate(dt);
  // Runs after evaluate(), so an overlay started by a behaviour there is first posed at its start
  // in the same update.
  if (!overlays_playing_.empty()) advance_overlays(dt);
  apply_pose();
}

}  // namespace engine
