/*
 * Supplies time in seconds, either from the system's steady clock or from a value moved by hand
 * that then notifies its registered waiters.
 */
#include "ads/clock.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace ads {

double RealClock::now_seconds() const {
  using namespace std::chrono;
  // The zero point is arbitrary, so only differences between readings mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ManualClock::now_seconds() const {
  std::lock_guard lock(mutex_);
  return now_;
}

// Keeps a bare pointer, so a waiter must be removed before it is destroyed.
void ManualClock::add_waiter(ClockWaiter& waiter) {
  std::lock_guard lock(waiters_mutex_);
  waiters_.push_back(&waiter);
}

void ManualClock::remove_waiter(ClockWaiter& waiter) {
  std::lock_guard lock(waiters_mutex_);
  waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), &waiter), waiters_.end());
}

void ManualClock::advance(double seconds) {
  assert(seconds >= 0.0 && "ManualClock::advance: time only moves forward");
  {
    std::lock_guard lock(mutex_);
    now_ += std::max(0.0, seconds);
  }
  // The time lock is already released, so waiters can read the new time. This lock is held during
  // the calls, so clock_moved() must not add or remove a waiter.
  std::lock_guard lock(waiters_mutex_);
  for (ClockWaiter* waiter : waiters_) waiter->clock_moved();
}

}  // namespace ads
