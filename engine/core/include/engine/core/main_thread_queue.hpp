#pragma once
// Work handed to the main thread by other threads (an ad SDK's callbacks arrive on its own
// threads): posted from anywhere, run on the main thread once per frame, in posting order,
// where game objects may be touched.

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/engine_system.hpp"

namespace engine {

class MainThreadQueue final : public EngineSystem {
 public:
  // Any thread: runs `work` at the start of the next frame (work posted while the queue is
  // being emptied waits for the frame after).
  void post(std::function<void()> work);
  // Any thread: how many posted calls wait.
  std::size_t pending() const;

  void frame_begin(Engine& engine) override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace engine
