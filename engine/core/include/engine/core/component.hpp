#pragma once
// Components: the behaviour attached to objects.
//
// Lifecycle contracts (the frame order they run in is written on Engine::run_frame):
//   awake()        once, when the component is created on an active object, or when its object
//                  first becomes active. During a scene build or an instantiate, after the whole
//                  tree has been built and its fields set. May spawn objects.
//   start()        once, before the component's first update: in the first frame after it
//                  awoke (components from a scene build or spawned from an awake start in the
//                  scene's first frame; components spawned during a frame start in the next).
//                  Waits until the component is enabled and its object active.
//   update()       once per frame while started, enabled and active.
//   late_update()  once per frame after every update and the delayed calls and sequences.
//   fixed_update() once per fixed physics step (0.02 s of game time), before the step.
//   on_destroy()   once, just before the component is removed (its object removed, its scene
//                  unloaded, or the component itself destroyed). No other component of its
//                  scene is gone yet.
//   on_scene_handover(previous)
//                  once per scene load that keeps the component's object (keep_across_loads),
//                  if it has awoken: the object now belongs to the new scene, whose builder has
//                  not run yet, and `previous` still stands. A component registered with a
//                  scene system moves its registration from `previous` to scene() here.
// A disabled component gets no update calls; its delayed calls still run. A component on an
// inactive object gets no calls at all: due delayed calls are dropped and its sequences end.

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/sequence.hpp"

namespace engine {

class Object;
class Scene;
class Engine;

class Component : public Lifetime {
 public:
  using Method = void (Component::*)();

  Component() = default;
  virtual ~Component();

  Object& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  // Disabled components get no per-frame calls. [Default: true]
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // Enabled and on an object that is active in the hierarchy.
  bool active_and_enabled() const;
  bool started() const { return started_; }
  // True from the moment removal of this component or of its object (or an ancestor) was
  // asked for: it takes no part in physics or scene lookups any more, though it exists until
  // the end of the frame.
  bool removal_pending() const { return removal_requested_; }

  // Runs this component's own `method` after `delay_seconds` of scaled game time: in the
  // first frame whose game time is at or past the due time, and never in the frame it was
  // scheduled in. A later call never cancels an earlier one. Dropped when the component
  // goes or its scene is unloaded.
  template <class T>
  void invoke(void (T::*method)(), double delay_seconds) {
    static_assert(std::is_base_of_v<Component, T>, "invoke takes a method of a component class");
    assert(dynamic_cast<T*>(this) != nullptr && "invoke: the method must belong to this component's own class");
    schedule_call(static_cast<Method>(method), delay_seconds);
  }

  // Starts a timed sequence owned by this component: it runs at once up to its first wait.
  // The component must be active (a sequence started on an inactive object ends at once).
  SequenceRef start_sequence(Sequence sequence);
  // Ends every sequence of this component.
  void stop_all_sequences();
  // Number of sequences this component runs now.
  std::size_t running_sequence_count() const;

  Handle<Component> handle() { return Handle<Component>(*this); }

 protected:
  virtual void awake() {}
  virtual void start() {}
  // A component that does not override a frame phase is no longer called in it (the scene
  // learns this from the first call of the empty default); overrides need not call these.
  virtual void update() { unused_phases_ |= kUpdatePhase; }
  virtual void late_update() { unused_phases_ |= kLateUpdatePhase; }
  virtual void fixed_update() { unused_phases_ |= kFixedUpdatePhase; }
  virtual void on_destroy() {}
  virtual void on_scene_handover(Scene& /*previous*/) {}

 private:
  friend class Object;
  friend class Scene;
  friend class SequenceRunner;
  friend class CallScheduler;
  friend class SequenceRef;
  friend struct WaitFor;

  void schedule_call(Method method, double delay_seconds);
  detail::RunningSequence* find_sequence(std::uint64_t id);
  // Resumes `sequence` once and reaps it when it finished or was cancelled. Returns true
  // when it finished, with the sequences that waited for it in `waiters`.
  bool resume_sequence(detail::RunningSequence& sequence, std::vector<SequenceRef>& waiters);

  static constexpr unsigned char kUpdatePhase = 1;
  static constexpr unsigned char kLateUpdatePhase = 2;
  static constexpr unsigned char kFixedUpdatePhase = 4;

  Object* object_ = nullptr;
  unsigned char unused_phases_ = 0;  // the frame phases this component does not override
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool removing_ = false;           // being removed now (end of frame or scene unload)
  bool removal_requested_ = false;  // see removal_pending()
  bool destroy_notified_ = false;
  std::vector<std::unique_ptr<detail::RunningSequence>> sequences_;
};

}  // namespace engine
