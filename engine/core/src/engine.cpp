#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

// ---------------------------------------------------------------- CallScheduler

bool CallScheduler::later(const Entry& a, const Entry& b) {
  if (a.due_ticks != b.due_ticks) return a.due_ticks > b.due_ticks;
  return a.order > b.order;
}

void CallScheduler::schedule(Component& target, Component::Method method, Ticks due_ticks, std::int64_t frame) {
  heap_.push_back(Entry{due_ticks, next_order_++, frame, target.handle(), method});
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void CallScheduler::run_due(Ticks now, std::int64_t frame) {
  // Entries are ordered by (due time, scheduling order). A call scheduled in this frame is
  // due at the earliest now, and everything ordered after it was scheduled in this frame
  // too, so the first such entry ends the search.
  while (!heap_.empty()) {
    const Entry& top = heap_.front();
    if (top.due_ticks > now || top.scheduled_frame >= frame) break;
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const Entry entry = heap_.back();
    heap_.pop_back();
    Component* target = entry.target.get();
    if (target == nullptr || target->removing_ || !target->object().active_in_hierarchy()) continue;
    (target->*entry.method)();
  }
}

void CallScheduler::drop_dead() {
  std::erase_if(heap_, [](const Entry& e) { return !e.target; });
  std::make_heap(heap_.begin(), heap_.end(), later);
}

// ---------------------------------------------------------------- SequenceRunner

void SequenceRunner::add(Component& owner, std::uint64_t id) { entries_.push_back(Entry{owner.handle(), id}); }

void SequenceRunner::resume_due(std::int64_t frame, Ticks now) {
  // Index loop: sequences started meanwhile are appended; they began waiting in this frame
  // and are not due until the next one.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry entry = entries_[i];
    Component* owner = entry.owner.get();
    if (owner == nullptr || owner->removing_) continue;
    detail::RunningSequence* sequence = owner->find_sequence(entry.id);
    if (sequence == nullptr || sequence->running) continue;
    const SequenceWait& wait = sequence->coroutine.promise().wait;
    if (wait.suspended_frame >= frame) continue;
    bool due = false;
    switch (wait.kind) {
      case WaitKind::seconds: due = now >= wait.due_ticks; break;
      case WaitKind::next_frame: due = true; break;
      case WaitKind::sequence: due = !wait.awaited.running(); break;
      case WaitKind::while_true:
        due = !wait.keep_waiting();
        // The test may have stopped this very sequence (it deactivated its owner).
        sequence = owner->find_sequence(entry.id);
        if (sequence == nullptr) continue;
        break;
      case WaitKind::none: due = true; break;
    }
    if (due) step(*owner, *sequence);
  }
  drop_dead();
}

void SequenceRunner::step(Component& owner, detail::RunningSequence& sequence) {
  std::vector<SequenceRef> waiters;
  if (owner.resume_sequence(sequence, waiters)) resume_waiters(std::move(waiters));
}

void SequenceRunner::resume_waiters(std::vector<SequenceRef> waiters) {
  for (const SequenceRef& ref : waiters) {
    Component* owner = ref.owner().get();
    if (owner == nullptr || owner->removing_) continue;
    detail::RunningSequence* sequence = owner->find_sequence(ref.id());
    if (sequence == nullptr || sequence->running) continue;
    const SequenceWait& wait = sequence->coroutine.promise().wait;
    if (wait.kind == WaitKind::sequence && !wait.awaited.running()) step(*owner, *sequence);
  }
}

void SequenceRunner::drop_dead() {
  std::erase_if(entries_, [](const Entry& e) {
    Component* owner = e.owner.get();
    return owner == nullptr || owner->find_sequence(e.id) == nullptr;
  });
}

// ---------------------------------------------------------------- Engine

Engine::Engine(EngineServices services) : services_(services) {}

Engine::~Engine() {
  // The scene's components may still have delayed calls and sequences; they go with it.
  scene_.reset();
}

Input& Engine::input() const {
  assert(services_.input != nullptr && "Engine::input(): no input was lent to the engine (EngineServices::input)");
  return *services_.input;
}

PrefsStore& Engine::prefs() const {
  assert(services_.prefs != nullptr &&
         "Engine::prefs(): no preferences store was lent to the engine (EngineServices::prefs)");
  return *services_.prefs;
}

Platform& Engine::platform() const {
  assert(services_.platform != nullptr &&
         "Engine::platform(): no platform was lent to the engine (EngineServices::platform)");
  return *services_.platform;
}

void Engine::register_scene(int build_index, std::string name, SceneBuilder builder) {
  assert(build_index >= 0 && "register_scene: build indices start at 0");
  assert(builder && "register_scene: the builder must be set");
  scenes_[build_index] = SceneEntry{std::move(name), std::move(builder)};
}

void Engine::load_scene(int build_index) {
  assert(on_main_thread() && "load_scene: scenes are loaded on the main thread only");
  if (!has_scene(build_index)) {
    log::error("load_scene: no scene is registered with build index " + std::to_string(build_index));
    return;
  }
  if (in_frame_ || loading_) {
    requested_load_ = build_index;  // a later request in the same frame wins
    return;
  }
  load_now(build_index);
}

void Engine::load_now(int build_index) {
  loading_ = true;
  ++scene_loads_;
  const SceneEntry& entry = scenes_.at(build_index);
  std::unique_ptr<Scene> old = std::move(scene_);
  scene_ = std::make_unique<Scene>(*this, build_index, entry.name);
  if (old) {
    old->flush_removals();  // removals asked for between frames happen before the load
    old->hand_over_survivors(*scene_);
    old.reset();  // every other object of the old scene goes, with its calls and sequences
  }
  calls_.drop_dead();
  sequences_.drop_dead();
  {
    Scene::BuildScope scope(*scene_);
    entry.builder(*scene_);
  }
  loading_ = false;
  if (requested_load_ >= 0) {  // a component asked for another scene while this one was built
    const int next = std::exchange(requested_load_, -1);
    load_now(next);
  }
}

void Engine::run_frame(double real_seconds) {
  assert(on_main_thread() && "run_frame: frames run on the thread that made the engine");
  assert(!in_frame_ && "run_frame: frames cannot nest");
  in_frame_ = true;
  clock_.begin_frame(real_seconds);
  // Index loop: a system may add another, which runs from the next frame on.
  for (std::size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i]->frame_begin(*this);
  if (scene_) {
    Scene& s = *scene_;
    s.run_starts();
    s.run_frame_begin();
    while (clock_.take_fixed_step()) {
      clock_.set_in_fixed_step(true);
      s.run_fixed_step();
      clock_.set_in_fixed_step(false);
    }
    s.run_updates();
    calls_.run_due(clock_.time_ticks(), clock_.frame_count());
    sequences_.resume_due(clock_.frame_count(), clock_.time_ticks());
    s.run_late_updates();
    if (render_) render_(s);
    s.flush_removals();
  }
  in_frame_ = false;
  if (requested_load_ >= 0) load_now(std::exchange(requested_load_, -1));
}

}  // namespace engine
