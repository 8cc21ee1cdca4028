#pragma once
// The inside of the first network's SDK. One lock (Core::mutex) guards every field below and
// every AdState; handlers are copied out under it and called without it, on the SDK thread.
// Lock order: Core::mutex, then the SDK thread's own lock (posting while holding Core::mutex
// is fine; the SDK thread never takes Core::mutex while holding its own).

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_sdk.hpp"
#include "engine/core/random.hpp"
#include "sdk_thread.hpp"

namespace ads::detail {

enum class Status { created, loading, loaded, failed };

struct AdState {
  AdFormat format = AdFormat::banner;
  std::string unit_id;
  AdEvents events;
  Status status = Status::created;
  std::uint64_t generation = 0;  // of the last load: answers of earlier loads are dropped
  bool destroyed = false;
  // Banners.
  BannerDef banner;
  bool ever_loaded = false;
  bool hidden = false;
  std::string headline;
  // Rewarded interstitial: the reward callback of its show.
  std::function<void(const Reward&)> reward_callback;
};

// The full-screen ad on screen. `skipped` outlives it: the reward of a skipped presentation
// may still be on its way, after the same ad was loaded and shown again.
struct Presentation {
  std::shared_ptr<bool> skipped;
  std::shared_ptr<AdState> ad;
  double start = 0;
  double seconds = 0;
  bool rewarded = false;
};

// Why a load fails, or nothing when it fills.
struct LoadAnswer {
  bool fills = false;
  std::string message;
};

class Core {
 public:
  explicit Core(const AdSdkDef& def, MainThreadQueue& queue);
  // Joins the SDK thread; pending events are dropped.
  void shutdown();

  // --- with `mutex` held ---
  // Checks the identifier, then draws the fill decision; records the load.
  LoadAnswer decide_load_locked(AdFormat format, const std::string& unit_id, const AdRequest& request);
  bool roll_locked(double rate);
  double now() const { return thread ? thread->now() : 0.0; }
  double seconds_left_locked(const Presentation& p) const;
  // Starts the load of `state` and posts its answer.
  void start_load_locked(const std::shared_ptr<AdState>& state, const AdRequest& request);
  // Starts showing `state`, or posts failed_to_show.
  void show_locked(const std::shared_ptr<AdState>& state);
  void end_presentation_of_locked(const AdState& state);
  // Posts `call` to run on the SDK thread after `delay`, if `state` still lives then.
  void post_event_locked(const std::shared_ptr<AdState>& state, double delay,
                         std::function<void(AdState&, std::unique_lock<std::mutex>&)> call);
  std::string next_headline_locked();

  mutable std::mutex mutex;
  AdSdkDef def;  // profile, reward, addresses (the clock lives in `thread`)
  MainThreadQueue& queue;
  engine::Random random;
  RequestConfiguration configuration;
  bool ios_pause = false;
  int initialize_calls = 0;
  bool initialized = false;
  std::vector<std::weak_ptr<AdState>> banners;
  std::optional<Presentation> presentation;
  std::vector<LoadRecord> loads;
  unsigned creative = 0;
  std::unique_ptr<SdkThread> thread;
};

// Textures of a native ad, drawn from `seed`.
Texture make_icon_texture(std::uint32_t seed);
Texture make_ad_choices_texture();
Texture make_image_texture(std::uint32_t seed, int index);

}  // namespace ads::detail
