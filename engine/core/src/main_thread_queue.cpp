#include "engine/core/main_thread_queue.hpp"

#include <cassert>
#include <utility>

#include "engine/core/engine.hpp"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
  const std::lock_guard<std::mutex> lock(mutex_);
  posted_.push_back(std::move(work));
}

std::size_t MainThreadQueue::pending() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return posted_.size();
}

void MainThreadQueue::frame_begin(Engine& engine) {
  assert(engine.on_main_thread() && "MainThreadQueue: emptied on the main thread only");
  (void)engine;
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    due.swap(posted_);
  }
  // Outside the lock: the work may post again (that waits for the next frame).
  for (auto& work : due) work();
}

}  // namespace engine
