#pragma once
// The first network's full-screen formats. show() returns at once; the ad then covers the
// screen (AdSdk::full_screen() says what to draw) until the player closes or skips it. Only
// one full-screen ad shows at a time. Main thread only; events arrive on the SDK thread.

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_events.hpp"
#include "ads/ad_units.hpp"

namespace ads {

class AdSdk;
namespace detail {
class Core;
struct AdState;
}  // namespace detail

// What every first-network full-screen format shares: its unit, load and show.
class FullScreenAd {
 public:
  ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  const std::string& ad_unit_id() const;
  // Replaces the handlers; events already on their way use the new ones.
  void set_events(AdEvents events);
  // Requests an ad; loaded or failed_to_load follows on the SDK thread after the latency.
  void load(const AdRequest& request);
  // True when the ad can be shown now. After a show it is false unless the network's profile
  // keeps shown ads loaded.
  bool is_loaded() const;
  // Shows the loaded ad: opening follows, and closed once the player closes it. Not loaded,
  // another ad showing or a failed presentation: failed_to_show follows instead.
  void show();
  // Drops the ad: no later event of it is delivered, a showing ad leaves the screen.
  void destroy();

 protected:
  FullScreenAd(AdSdk& sdk, std::string ad_unit_id, AdFormat format);
  std::weak_ptr<detail::Core> core_;
  std::shared_ptr<detail::AdState> state_;
};

class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(AdSdk& sdk, std::string ad_unit_id);
};

// Watched to its end, it earns its reward (user_earned_reward); a skip earns nothing.
class RewardedAd final : public FullScreenAd {
 public:
  RewardedAd(AdSdk& sdk, std::string ad_unit_id);
};

// Loaded through a completion rather than created empty; shown with a reward callback.
class RewardedInterstitialAd {
 public:
  // Receives the loaded ad, or no ad and the failure message. Runs on the SDK thread.
  using LoadCompletion = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error)>;
  struct Events {
    std::function<void()> presented{};
    std::function<void()> dismissed{};
    std::function<void(const std::string& message)> failed_to_present{};
  };

  // Loads a rewarded interstitial for `ad_unit_id`; `completion` follows after the latency.
  static void load(AdSdk& sdk, const std::string& ad_unit_id, const AdRequest& request, LoadCompletion completion);

  ~RewardedInterstitialAd();
  RewardedInterstitialAd(const RewardedInterstitialAd&) = delete;
  RewardedInterstitialAd& operator=(const RewardedInterstitialAd&) = delete;

  const std::string& ad_unit_id() const;
  // Safe from any thread (the completion runs on the SDK thread).
  void set_events(Events events);
  // Shows the ad; `on_reward` runs on the SDK thread when the player has watched it to the end.
  void show(std::function<void(const Reward&)> on_reward);

  // Made by load() only.
  RewardedInterstitialAd(std::weak_ptr<detail::Core> core, std::shared_ptr<detail::AdState> state);

 private:
  std::weak_ptr<detail::Core> core_;
  std::shared_ptr<detail::AdState> state_;
};

}  // namespace ads
