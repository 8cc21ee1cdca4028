#pragma once
// The first ad network's SDK: a simulation of our own, with no network traffic. Loads, shows
// and taps are answered on an SDK thread of its own after the latency that the network profile
// sets, as on a phone; the main-thread queue brings work back to the main thread. Everything
// the SDK thread and the main thread share sits behind one lock or goes through the queue.
// The destructor joins the SDK thread; events still pending are dropped.
//
// Calls are main-thread calls unless they say otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_events.hpp"
#include "ads/ad_units.hpp"
#include "ads/banner.hpp"
#include "ads/clock.hpp"
#include "ads/full_screen.hpp"
#include "ads/full_screen_ads.hpp"
#include "ads/main_thread_queue.hpp"
#include "ads/native_ad.hpp"
#include "ads/profile.hpp"
#include "ads/request.hpp"
#include "ads/screen.hpp"

namespace ads {

namespace detail {
class Core;
}

struct AdSdkDef {
  NetworkProfile profile = default_profile();
  std::uint64_t seed = 1;                                        // the fill and show-failure decisions
  std::shared_ptr<Clock> clock{};                                // empty: the real clock
  bool own_thread = kSdkThreads;                                 // false: events wait for deliver_due() on the app's thread
  std::vector<AppAdUnit> app_ad_units{};                         // the app's own units, besides the test ones
  Reward reward{};                                               // what the rewarded formats pay
  std::string click_address = "https://example.com/advertiser";  // where taps on ads lead
  // Opens an address for a tap on an ad (the user leaves the application); main thread. Empty:
  // nothing is opened.
  std::function<void(const std::string& address)> open_address{};
};

// One load the SDK was asked for, as it was asked.
// The SDK keeps the latest kKeptRecords of them (and of the video shows): a record of every
// one would grow with every level of a long run.
inline constexpr std::size_t kKeptRecords = 1024;
struct LoadRecord {
  AdFormat format = AdFormat::banner;
  std::string ad_unit_id{};
  AdRequest request{};
};

// A banner on the screen, for the app to draw.
struct BannerView {
  BannerSize size = BannerSize::banner;
  BannerPosition position = BannerPosition::top;
  PixelRect rect{};
  std::string ad_unit_id{};
  std::string headline{};
};

class AdSdk {
 public:
  explicit AdSdk(AdSdkDef def = {});
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // The iOS option: pause the app while it is in the background. Stored only.
  void set_ios_app_pause_on_background(bool pause);
  bool ios_app_pause_on_background() const;

  void set_request_configuration(RequestConfiguration configuration);
  RequestConfiguration request_configuration() const;

  // Starts the initialisation; `completion` runs on the SDK thread once it is complete. Loads
  // need not wait for it.
  void initialize(std::function<void(const InitializationStatus&)> completion);
  bool is_initialized() const;   // any thread
  int initialize_calls() const;  // any thread

  // The hand-over to the main thread; the app runs it once per frame. Any thread.
  MainThreadQueue& main_thread_queue() { return queue_; }

  // The profile for later decisions (loads, shows). Any thread.
  void set_profile(NetworkProfile profile);
  NetworkProfile profile() const;

  // The full-screen ad showing now, as the app must draw it on `screen`; nothing when none.
  std::optional<FullScreenView> full_screen(const ScreenSize& screen) const;
  bool is_showing_full_screen() const;  // any thread
  // The player's input on the full-screen ad. False when the control is not offered now.
  bool press(FullScreenControl control);

  // The banners on screen now (loaded, not hidden, not destroyed), oldest first.
  std::vector<BannerView> banners_on_screen(const ScreenSize& screen) const;
  // Banners created and not yet destroyed, shown or not.
  std::size_t live_banner_count() const;

  // The loads so far, oldest first: the latest kKeptRecords. Any thread.
  std::vector<LoadRecord> loads() const;

  // For tests on a ManualClock: waits until every event due by now has been delivered. Never
  // from the SDK thread.
  void settle();
  // Without a thread of its own (AdSdkDef::own_thread false), delivers the events due by now on
  // this thread; the app calls it once per frame before running the main-thread queue. With a
  // thread of its own it does nothing.
  void deliver_due();
  // Events on their way. Any thread.
  std::size_t pending_events() const;
  // True on the SDK's own thread (where the handlers run).
  bool on_sdk_thread() const;
  // The SDK's clock reading [Units: s].
  double now() const;

 private:
  friend class Banner;
  friend class FullScreenAd;
  friend class RewardedInterstitialAd;
  friend class NativeAdLoader;

  MainThreadQueue queue_;
  std::shared_ptr<detail::Core> core_;
};

}  // namespace ads
