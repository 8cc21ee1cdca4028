#pragma once
// The game's one ad controller. It initialises the first ad network, owns its banner,
// interstitial, rewarded and rewarded-interstitial ads, chooses their ad unit identifiers,
// builds the request they share, and offers the operations the game flow calls at its ad
// points. With no interstitial or rewarded ad loaded it falls back to the second network's
// videos. One full-screen ad shows at a time: a show asked for while one covers the screen
// does nothing. It sits on the ad object of the menu scene, which survives scene loads; the copies
// that later menu loads bring remove their whole object at creation.
//
// Every operation runs on the main thread. The SDK delivers the banner, interstitial and
// rewarded events on its own thread, where they invoke the event lists directly; the
// initialisation completion and the rewarded interstitial's reward are handed to the main
// thread.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_sdk.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/ads/ad_ids.hpp"
#include "game/ads/event_list.hpp"

namespace engine {
class Scene;
}

class PellarController : public engine::Component {
 public:
  bool Test = true;  // test mode: the networks' test identifiers everywhere
  std::string Andriod_App_ID;
  std::string Andriod_Banner_ID;
  std::string Andriod_Intertisial_ID;
  std::string Andriod_Rewarded_ID;  // the rewarded interstitial uses it too
  std::string Andriod_NativeAD_ID;
  std::string Andriod_VantuAD_ID;  // the second network's game identifier
  std::string IOS_App_ID;
  std::string IOS_Banner_ID;
  std::string IOS_Intertisial_ID;
  std::string IOS_Rewarded_ID;
  std::string IOS_NativeAD_ID;
  std::string IOS_VantuAD_ID;
  BannerAdType BannerType = BannerAdType::Banner;
  BannerAdPosition BannerPosition = BannerAdPosition::Top;
  std::unique_ptr<ads::Banner> bannerView;
  std::unique_ptr<ads::InterstitialAd> interstitialAd;
  std::unique_ptr<ads::RewardedAd> rewardedAd;
  // Replaced whole on the SDK thread (loaded, dismissed, failed to present).
  game::SharedRef<ads::RewardedInterstitialAd> rewardedInterstitialAd;
  game::EventList OnAdLoadedEvent;
  game::EventList OnAdFailedToLoadEvent;
  game::EventList OnAdOpeningEvent;
  game::EventList OnAdFailedToShowEvent;
  game::EventList OnUserEarnedRewardEvent;
  game::EventList OnAdClosedEvent;
  game::EventList OnAdLeavingApplicationEvent;
  std::int32_t rewardValue = 0;  // added to "Reward" by the rewarded interstitial's reward
  // The developer's own phone, registered as a test device, and the one every request names.
  std::string developerTestDevice = "3F2A9C1B7E6D4058A1B2C3D4E5F60718";
  std::string requestTestDevice = "9D8C7B6A5F4E3D2C1B0A998877665544";
  std::string targetingKeyword = "shooter";

  // The running controller: the stored one, or else the one in `scene` (which is then kept
  // across loads). nullptr when the scene has none.
  static PellarController* Instance(engine::Scene& scene);

  void RequestBannerAd();
  void DestroyBannerAd();  // hides the banner; ShowBanner brings the same one back
  void ShowBanner();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  // True when a rewarded video (the first network's, or the second's in its place) starts.
  bool ShowRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  static constexpr std::int32_t kVideoRewardCoins = 50;  // a video watched to its end, either network
  void GivenRewardVantu();                               // kVideoRewardCoins; main thread
  void OnRewardVideoCompleted(int rewardgiven);          // kVideoRewardCoins whatever the argument; main thread

  // The platform the identifiers are chosen for (the engine's platform kind).
  ads::Platform platform() const;
  // True when this copy removed itself at creation and takes no part.
  bool is_removed_copy() const { return removed_copy_; }

 protected:
  void awake() override;
  void start() override;

 private:
  ads::AdRequest CreateAdRequest() const;
  // The initialisation completion, on the SDK thread: hands RequestBannerAd to the main thread.
  static void HandleInitCompleteAction(ads::MainThreadQueue& queue, engine::Handle<PellarController> controller,
                                       const ads::InitializationStatus& status);
  // The handlers of a banner, an interstitial or a rewarded ad: each invokes its event list.
  ads::AdEvents list_handlers(const char* format, bool rewarded);
  void trace_request(ads::AdFormat format, const std::string& unit);

  bool removed_copy_ = false;
};

// Pays `amount` coins into "GameScore" (saturating) and traces the payment. Main thread.
void pay_reward_coins(engine::Engine& engine, std::int32_t amount);
