#pragma once
// The SDKs deliver their events on their own threads; the game changes its state (the coins,
// the scene) on the main thread only. on_main_thread wraps a main-thread call into one that
// may run on any thread: it hands the call to an SDK's main-thread queue, which the ad system
// empties every frame (and which outlives scene loads), so the call runs there, once.

#include <functional>
#include <utility>

#include "ads/main_thread_queue.hpp"

namespace game {

// A call for any thread that posts `call` to `queue`. The queue must outlive it.
template <class Call>
std::function<void()> on_main_thread(ads::MainThreadQueue& queue, Call call) {
  return [queue = &queue, call = std::move(call)] { queue->post(call); };
}

}  // namespace game
