/*
 * Each awaiter here suspends a sequence by leaving a SequenceWait in its coroutine's promise: the
 * kind of wait, the frame and tick it began at, and whatever that kind needs besides. Nothing here
 * resumes a sequence. Waiting for another sequence also enters the waiter in that one's list.
 */
#include "engine/core/sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

namespace engine {
namespace {

SequenceWait wait_from_now(Sequence::CoroutineHandle h, WaitKind kind) {
  Engine& e = *h.promise().engine;
  SequenceWait wait;
  wait.kind = kind;
  wait.suspended_frame = e.clock().frame_count();
  wait.due_ticks = e.clock().time_ticks();
  return wait;
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::CoroutineHandle h) const {
  SequenceWait wait = wait_from_now(h, WaitKind::seconds);
  // Zero, negative and NaN durations fail this test and stay due at the current tick; the cap
  // bounds what is converted to ticks.
  if (seconds > 0.0) wait.due_ticks += seconds_to_ticks(std::min(seconds, 1.0e9));
  h.promise().wait = std::move(wait);
}

void NextFrame::await_suspend(Sequence::CoroutineHandle h) const {
  h.promise().wait = wait_from_now(h, WaitKind::next_frame);
}

void WaitWhile::await_suspend(Sequence::CoroutineHandle h) const {
  SequenceWait wait = wait_from_now(h, WaitKind::while_true);
  wait.keep_waiting = keep_waiting;
  h.promise().wait = std::move(wait);
}

void WaitFor::await_suspend(Sequence::CoroutineHandle h) const {
  SequenceWait wait = wait_from_now(h, WaitKind::sequence);
  wait.awaited = target;
  h.promise().wait = std::move(wait);
  // Register as a waiter so that this sequence goes on the moment the other one finishes.
  if (Component* owner = target.owner().get()) {
    // Without a live owner or a matching id nothing is registered, and only the wait record
    // remains.
    if (detail::RunningSequence* other = owner->find_sequence(target.id())) {
      other->waiters.emplace_back(h.promise().owner, h.promise().id);
    }
  }
}

}  // namespace engine
