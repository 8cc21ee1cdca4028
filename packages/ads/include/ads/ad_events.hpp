#pragma once
// The handlers of a first-network ad. Every handler runs on the SDK's own thread, never on the
// main thread: what it does there must be safe on that thread, or hand itself over through
// AdSdk::main_thread_queue(). An empty handler is skipped.

#include <functional>
#include <string>

#include "ads/request.hpp"

namespace ads {

struct AdEvents {
  std::function<void()> loaded{};
  std::function<void(const std::string& message)> failed_to_load{};
  std::function<void()> opening{};              // the ad covers the screen or the user tapped a banner
  std::function<void()> closed{};               // the user is back in the app
  std::function<void()> leaving_application{};  // a tap sent the user to the advertiser
  std::function<void(const std::string& message)> failed_to_show{};
  std::function<void(const Reward& reward)> user_earned_reward{};  // rewarded formats only
};

}  // namespace ads
