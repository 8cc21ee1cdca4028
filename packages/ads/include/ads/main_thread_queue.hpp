#pragma once
// The hand-over of work from an SDK thread to the main thread: a locked list of steps that the
// app empties once per frame on the main thread, running them in the order they were handed
// over. Steps handed over while the list is being emptied wait for the next frame, so a step
// that hands over another step never makes a frame run forever.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace ads {

class MainThreadQueue {
 public:
  using Step = std::function<void()>;

  // Hands `step` over to the main thread. Safe from any thread; an empty step is ignored.
  void post(Step step);
  // Runs the steps handed over before this call, in hand-over order. Main thread, once per
  // frame. Returns how many ran.
  std::size_t run_pending();
  // Steps waiting for the next run_pending(). Safe from any thread.
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Step> steps_;
};

}  // namespace ads
