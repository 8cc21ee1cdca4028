#pragma once
// The time in which the simulated ad networks count their latencies and countdowns. The game
// runs them on real time; tests hand them a ManualClock and move it forward themselves, so no
// test ever sleeps and every run delivers the same events in the same order.

#include <mutex>
#include <vector>

namespace ads {

// Whether this build runs the SDKs on threads of their own (a browser build without threads
// delivers their events from the app's frame instead: AdSdk::deliver_due()).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kSdkThreads = false;
#else
inline constexpr bool kSdkThreads = true;
#endif

// Something that waits on a clock and must look again when a manual clock moves.
class ClockWaiter {
 public:
  virtual ~ClockWaiter() = default;
  // Called by ManualClock::advance on the advancing thread; must not add or remove waiters.
  virtual void clock_moved() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start, never decreasing. Safe from any thread.
  virtual double now_seconds() const = 0;
  // True when time moves only by advance() (the SDK thread then waits for a wake-up, not a
  // timeout).
  virtual bool is_manual() const = 0;
  // A waiter registers while it lives; the clock calls it whenever time moves by hand.
  virtual void add_waiter(ClockWaiter& waiter) { (void)waiter; }
  virtual void remove_waiter(ClockWaiter& waiter) { (void)waiter; }
};

// The monotonic wall clock of the machine.
class RealClock final : public Clock {
 public:
  double now_seconds() const override;
  bool is_manual() const override { return false; }
};

// Time that stands still until a test moves it. Starts at 0.
class ManualClock final : public Clock {
 public:
  double now_seconds() const override;
  bool is_manual() const override { return true; }
  void add_waiter(ClockWaiter& waiter) override;
  void remove_waiter(ClockWaiter& waiter) override;

  // Moves time forward by `seconds` [Limit: >= 0] and wakes every waiting SDK thread.
  void advance(double seconds);

 private:
  mutable std::mutex mutex_;
  double now_ = 0.0;
  std::mutex waiters_mutex_;  // held while waking, so a waiter never goes away mid-call
  std::vector<ClockWaiter*> waiters_;
};

}  // namespace ads
