#pragma once
// The second ad network's video SDK: a simulation of our own, with no network traffic. It has
// two interfaces over the same placements: the placement-content interface (readiness of a
// named placement; content that can be shown with optional start and finish callbacks) and the
// direct-show interface (readiness of the default placement, show a named placement,
// listeners). Placements load on the SDK's own thread after the profile's latency and, when a
// load does not fill, try again after the same latency; a shown placement loads anew.
// Callbacks and listener calls are delivered on the main thread, through the SDK's own
// main-thread queue, which the app runs once per frame.
//
// Calls are main-thread calls unless they say otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_units.hpp"
#include "ads/clock.hpp"
#include "ads/full_screen.hpp"
#include "ads/main_thread_queue.hpp"
#include "ads/profile.hpp"
#include "ads/screen.hpp"
#include "engine/core/result.hpp"

namespace ads {

namespace detail {
class VideoCore;
}

enum class ShowResult { failed, skipped, finished };
// "failed", "skipped", "finished".
const char* show_result_name(ShowResult result);

// What a placement holds: an ad that can be shown, something else the network offers (a
// promotion, which this app never shows), or nothing.
enum class ContentKind { showable_ad, other, none };

struct VideoPlacementDef {
  std::string name{};
  ContentKind kind = ContentKind::showable_ad;
};

struct VideoSdkDef {
  NetworkProfile profile = default_profile();
  Platform platform = Platform::android;  // the placement-content interface exists on phones only
  std::uint64_t seed = 1;
  std::shared_ptr<Clock> clock{};  // empty: the real clock
  bool own_thread = kSdkThreads;   // false: loads wait for deliver_due() on the app's thread
  std::vector<VideoPlacementDef> placements{{"video"}, {"rewardedVideo"}};
  std::string default_placement = "video";
  std::string click_address = "https://example.com/advertiser";
  std::function<void(const std::string& address)> open_address{};  // main thread; empty: none
};

// The content of one placement, as the placement-content interface hands it out.
class PlacementContent {
 public:
  PlacementContent(std::string placement, ContentKind kind) : placement_(std::move(placement)), kind_(kind) {}
  const std::string& placement() const { return placement_; }
  ContentKind kind() const { return kind_; }
  bool is_showable_ad() const { return kind_ == ContentKind::showable_ad; }

 private:
  std::string placement_;
  ContentKind kind_;
};

// Both optional; both run on the main thread.
struct ShowCallbacks {
  std::function<void()> on_start{};
  std::function<void(ShowResult result)> on_finish{};
};

// The direct-show interface's listener operations; each optional, each on the main thread.
struct DirectShowListener {
  std::function<void(const std::string& placement)> on_ready{};
  std::function<void(const std::string& message)> on_error{};
  std::function<void(const std::string& placement)> on_start{};
  std::function<void(const std::string& placement, ShowResult result)> on_finish{};
};
using ListenerId = std::uint64_t;

class PlacementContentInterface {
 public:
  // Whether this platform has the interface (Android and iOS).
  bool is_supported() const;
  // Starts the network for `game_id` (seven decimal digits or more). Refused when the
  // interface is not supported or the identifier is not a game identifier.
  engine::Status initialize(const std::string& game_id, bool test_mode);
  bool is_initialized() const;
  // Supported, initialised, and `placement` has an ad loaded.
  bool is_ready(const std::string& placement) const;
  // The content of `placement`; empty for a placement the network does not know, or before
  // the interface is initialised.
  std::shared_ptr<PlacementContent> content(const std::string& placement) const;
  // Shows showable ad content (other content is ignored). The finish callback always follows
  // a show of showable content: failed when the placement is not ready or the video cannot play.
  void show(const PlacementContent& content, ShowCallbacks callbacks = {});

  std::string game_id() const;
  bool test_mode() const;

 private:
  friend class VideoSdk;
  explicit PlacementContentInterface(detail::VideoCore& core) : core_(core) {}
  detail::VideoCore& core_;
};

class DirectShowInterface {
 public:
  // Starts the network for `game_id`; listeners hear on_error when it is refused.
  engine::Status initialize(const std::string& game_id, bool test_mode);
  bool is_initialized() const;
  // The default placement is ready.
  bool is_ready() const;
  bool is_ready(const std::string& placement) const;
  // Shows `placement`; listeners hear on_start and on_finish, or on_error and a failed finish.
  void show(const std::string& placement);
  ListenerId add_listener(DirectShowListener listener);
  void remove_listener(ListenerId id);

  std::string game_id() const;
  bool test_mode() const;

 private:
  friend class VideoSdk;
  explicit DirectShowInterface(detail::VideoCore& core) : core_(core) {}
  detail::VideoCore& core_;
};

class VideoSdk {
 public:
  explicit VideoSdk(VideoSdkDef def = {});
  // Joins the SDK thread; pending loads and undelivered callbacks are dropped.
  ~VideoSdk();
  VideoSdk(const VideoSdk&) = delete;
  VideoSdk& operator=(const VideoSdk&) = delete;

  PlacementContentInterface& placement_content() { return placement_content_; }
  DirectShowInterface& direct_show() { return direct_show_; }
  // Where the finish callbacks and listener calls wait for the main thread. Any thread.
  MainThreadQueue& main_thread_queue() { return queue_; }

  void set_profile(NetworkProfile profile);  // any thread

  // The video showing now, as the app must draw it; nothing when none.
  std::optional<FullScreenView> full_screen(const ScreenSize& screen) const;
  bool is_showing_full_screen() const;  // any thread
  // Skip (before the end: skipped), close (after the countdown: finished), or a tap on the
  // video. False when the control is not offered now.
  bool press(FullScreenControl control);

  // Shows so far, of either interface, by placement name, oldest first: the latest kKeptRecords.
  std::vector<std::string> shows() const;
  // For tests on a ManualClock: waits until every load due by now has been answered.
  void settle();
  // Without a thread of its own (AdSdkDef::own_thread false), delivers the events due by now on
  // this thread; the app calls it once per frame before running the main-thread queue. With a
  // thread of its own it does nothing.
  void deliver_due();
  double now() const;

 private:
  MainThreadQueue queue_;
  std::unique_ptr<detail::VideoCore> core_;
  PlacementContentInterface placement_content_;
  DirectShowInterface direct_show_;
};

}  // namespace ads
