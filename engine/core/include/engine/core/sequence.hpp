#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Spawner::RunSpawner() {
//     co_await engine::wait_seconds(countDown);
//     co_await engine::wait_for(start_sequence(SpawnWave()));
//     co_await engine::wait_while([this] { return EnemyisAlive(); });
//   }
//   start_sequence(RunSpawner());
//
// A sequence runs at once up to its first wait, then is resumed by the engine in the frame
// phase "delayed calls and sequences". Every wait ends in a later frame than the one it
// began in, so a wait of 0 s (or less) ends in the next frame. Waits of seconds count scaled
// game time. A sequence dies with its component, and ends when the component's object is
// deactivated; a suspended sequence is never resumed after its owner has gone, so code after
// a wait may use `this` freely.

#include "engine/core/coroutine.hpp"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class Component;
class Engine;
struct WaitSeconds;
struct NextFrame;
struct WaitWhile;
struct WaitFor;

enum class WaitKind { none, seconds, next_frame, while_true, sequence };

// A reference to a started sequence; reads as not running once it ended or its owner went.
class SequenceRef {
 public:
  SequenceRef() = default;
  SequenceRef(Handle<Component> owner, std::uint64_t id) : owner_(owner), id_(id) {}
  bool running() const;
  std::uint64_t id() const { return id_; }
  Handle<Component> owner() const { return owner_; }

 private:
  Handle<Component> owner_;
  std::uint64_t id_ = 0;
};

// What a suspended sequence waits for.
struct SequenceWait {
  WaitKind kind = WaitKind::none;
  std::int64_t suspended_frame = 0;
  Ticks due_ticks = 0;                 // seconds
  std::function<bool()> keep_waiting;  // while_true: resumes in the first frame it returns false
  SequenceRef awaited;                 // sequence
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    // Set by start_sequence before the first resume.
    Engine* engine = nullptr;
    Handle<Component> owner;
    std::uint64_t id = 0;

    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Game code does not throw; an escaping exception is a programming error.
    void unhandled_exception() { std::terminate(); }

    // Only the engine's waits may be awaited inside a sequence.
    const WaitSeconds& await_transform(const WaitSeconds& w) { return w; }
    const NextFrame& await_transform(const NextFrame& w) { return w; }
    const WaitWhile& await_transform(const WaitWhile& w) { return w; }
    const WaitFor& await_transform(const WaitFor& w) { return w; }
  };
  using CoroutineHandle = coro::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Gives up ownership of the coroutine frame (to the component that runs it).
  CoroutineHandle release() {
    CoroutineHandle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(CoroutineHandle h) : handle_(h) {}
  CoroutineHandle handle_;
};

// Waits `seconds` of scaled game time; 0 or less ends in the next frame.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoroutineHandle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoroutineHandle h) const;
  void await_resume() const noexcept {}
};

// Waits while `keep_waiting` returns true; it is tested once per frame, from the next frame on.
struct WaitWhile {
  std::function<bool()> keep_waiting;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::CoroutineHandle h) const;
  void await_resume() const noexcept {}
};

// Waits until another sequence has finished (at once if it already has). The waiter resumes
// in the same phase in which the other one finishes.
struct WaitFor {
  SequenceRef target;
  bool await_ready() const { return !target.running(); }
  void await_suspend(Sequence::CoroutineHandle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame next_frame() { return NextFrame{}; }
inline WaitWhile wait_while(std::function<bool()> keep_waiting) { return WaitWhile{std::move(keep_waiting)}; }
inline WaitFor wait_for(SequenceRef target) { return WaitFor{target}; }

namespace detail {

// A sequence owned by a component.
struct RunningSequence {
  std::uint64_t id = 0;
  Sequence::CoroutineHandle coroutine;
  bool running = false;              // inside resume(): its frame must not be destroyed now
  bool cancelled = false;            // stopped while running; destroyed as soon as it suspends
  std::vector<SequenceRef> waiters;  // sequences waiting for this one to finish

  ~RunningSequence() {
    if (coroutine) coroutine.destroy();
  }
};

}  // namespace detail
}  // namespace engine
