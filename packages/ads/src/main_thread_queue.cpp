#include "ads/main_thread_queue.hpp"

#include <utility>

namespace ads {

void MainThreadQueue::post(Step step) {
  if (!step) return;
  std::lock_guard lock(mutex_);
  steps_.push_back(std::move(step));
}

std::size_t MainThreadQueue::run_pending() {
  std::vector<Step> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(steps_);
  }
  // Run without the lock: a step may hand over further steps (they wait for the next frame).
  for (Step& step : due) step();
  return due.size();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return steps_.size();
}

}  // namespace ads
