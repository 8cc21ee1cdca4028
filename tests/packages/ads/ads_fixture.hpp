#pragma once
// Shared pieces of the ad SDK tests: a manual clock, a thread-safe event recorder, and a
// first-network SDK driven frame by frame.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_sdk.hpp"

namespace ads_test {

// Collects event names from any thread, with whether each came on the SDK thread.
class Recorder {
 public:
  void add(std::string what, bool on_sdk_thread) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(what));
    on_sdk_.push_back(on_sdk_thread);
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // True when every event so far came on the SDK thread.
  bool all_on_sdk_thread() const {
    std::lock_guard lock(mutex_);
    for (bool on : on_sdk_)
      if (!on) return false;
    return true;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    on_sdk_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<bool> on_sdk_;
};

// Handlers that write every event of an ad into `recorder`.
inline ads::AdEvents recording_events(Recorder& recorder, ads::AdSdk& sdk) {
  auto add = [&recorder, &sdk](std::string what) { recorder.add(std::move(what), sdk.on_sdk_thread()); };
  return ads::AdEvents{
      .loaded = [add] { add("loaded"); },
      .failed_to_load = [add](const std::string& message) { add("failed to load: " + message); },
      .opening = [add] { add("opening"); },
      .closed = [add] { add("closed"); },
      .leaving_application = [add] { add("leaving application"); },
      .failed_to_show = [add](const std::string& message) { add("failed to show: " + message); },
      .user_earned_reward =
          [add](const ads::Reward& reward) { add("reward " + reward.type + " " + std::to_string(int(reward.amount))); },
  };
}

struct SdkFixture {
  explicit SdkFixture(ads::NetworkProfile profile = ads::default_profile(), std::uint64_t seed = 1)
      : clock(std::make_shared<ads::ManualClock>()),
        sdk(ads::AdSdkDef{
            .profile = std::move(profile), .seed = seed, .clock = clock, .open_address = [this](const std::string& address) {
              opened.push_back(address);
            }}) {}

  // Moves the SDK's time on and waits until everything due has been delivered.
  void advance(double seconds) {
    clock->advance(seconds);
    sdk.settle();
  }
  std::string id(ads::AdFormat format) const { return ads::test_ad_unit_id(format, ads::Platform::android); }

  std::shared_ptr<ads::ManualClock> clock;
  std::vector<std::string> opened;  // main thread only
  ads::AdSdk sdk;
};

}  // namespace ads_test
