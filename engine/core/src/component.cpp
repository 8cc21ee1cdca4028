/*
 * Queues a component's delayed calls and runs its coroutines. start_sequence takes over the
 * coroutine frame, resumes it up to its first wait and, if it is still alive, registers its id
 * with the engine's runner, which comes back through find_sequence and resume_sequence. The
 * component owns the frames in sequences_; others refer to them by handle and id, so a stopped or
 * finished one is simply not found.
 */
#include "engine/core/component.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {

// The longest delay honoured; longer ones (and +inf) wait this long. [Units: s]
constexpr double kMaxDelaySeconds = 1.0e9;

Ticks delay_to_ticks(double delay_seconds) {
  if (!(delay_seconds > 0.0)) return 0;  // 0, negative and NaN: due at once (next frame)
  return seconds_to_ticks(std::min(delay_seconds, kMaxDelaySeconds));
}

}  // namespace

Component::~Component() = default;

Scene& Component::scene() const { return object_->scene(); }

Engine& Component::engine() const { return object_->scene().engine(); }

bool Component::active_and_enabled() const { return enabled_ && object_->active_in_hierarchy(); }

void Component::schedule_call(Method method, double delay_seconds) {
  Engine& e = engine();
  assert(e.on_main_thread() && "invoke: delayed calls are scheduled on the main thread only");
  // The frame number is stored so that run_due leaves the call for a later frame even when its
  // delay is 0.
  e.calls().schedule(*this, method, e.clock().time_ticks() + delay_to_ticks(delay_seconds), e.clock().frame_count());
}

SequenceRef Component::start_sequence(Sequence sequence) {
  assert(engine().on_main_thread() && "start_sequence: sequences start on the main thread only");
  Sequence::CoroutineHandle coroutine = sequence.release();
  if (!coroutine) return {};
  // The frame was already released from `sequence`, so this early return has to destroy it itself.
  if (removing_ || !object_->active_in_hierarchy()) {
    coroutine.destroy();
    return {};
  }
  Engine& e = engine();
  auto running = std::make_unique<detail::RunningSequence>();
  running->id = e.next_sequence_id();
  running->coroutine = coroutine;
  coroutine.promise().engine = &e;
  coroutine.promise().owner = handle();
  coroutine.promise().id = running->id;
  // Copied because the first resume may finish the sequence and erase its entry, after which `ref`
  // dangles.
  const std::uint64_t id = running->id;
  detail::RunningSequence& ref = *running;
  sequences_.push_back(std::move(running));

  std::vector<SequenceRef> waiters;
  const bool finished = resume_sequence(ref, waiters);
  if (!finished && find_sequence(id) != nullptr) e.sequences().add(*this, id);
  return SequenceRef(handle(), id);
}

void Component::stop_all_sequences() {
  // A sequence that is running now (it stopped its own component) is only marked; it is
  // destroyed when it next suspends.
  for (auto& s : sequences_) {
    if (s->running) s->cancelled = true;
  }
  std::erase_if(sequences_, [](const auto& s) { return !s->running; });
}

std::size_t Component::running_sequence_count() const {
  return static_cast<std::size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return !s->cancelled; }));
}

detail::RunningSequence* Component::find_sequence(std::uint64_t id) {
  for (auto& s : sequences_) {
    // A cancelled sequence counts as gone at once, though its frame lives until it suspends.
    if (s->id == id) return s->cancelled ? nullptr : s.get();
  }
  return nullptr;
}

bool Component::resume_sequence(detail::RunningSequence& sequence, std::vector<SequenceRef>& waiters) {
  sequence.running = true;
  // The body may stop or start sequences of this component; `running` keeps stop_all_sequences
  // from destroying the frame being executed.
  sequence.coroutine.resume();
  sequence.running = false;
  // A sequence cancelled during its last stretch returns false and hands over no waiters; those
  // resume when resume_due finds it no longer running.
  const bool finished = sequence.coroutine.done() && !sequence.cancelled;
  if (sequence.coroutine.done() || sequence.cancelled) {
    if (finished) waiters = std::move(sequence.waiters);
    // Erasing destroys `sequence`, so the predicate compares against a copy of its id.
    const std::uint64_t id = sequence.id;
    std::erase_if(sequences_, [id](const auto& s) { return s->id == id; });
  }
  return finished;
}

bool SequenceRef::running() const {
  Component* c = owner_.get();
  return c != nullptr && c->find_sequence(id_) != nullptr;
}

}  // namespace engine
