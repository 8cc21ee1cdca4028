/*
 * Puts the app's calls to the simulated network on top of one shared core. Calls that read or
 * change the core's state hold its mutex while they do so, and what the app should hear is posted
 * to the core's thread object instead of being called on the spot. A full-screen ad is a
 * presentation in the core: full_screen() describes it for drawing, and press() ends it or reports
 * a tap. Handlers and completions run with the mutex released, so they can call back into the SDK.
 */
#include "ads/ad_sdk.hpp"

#include <algorithm>
#include <cassert>

#include "core.hpp"

namespace ads {

using detail::AdState;

// The side is 9 % of the shorter edge in whole pixels, but at least 24. On 1080 x 1920 that gives
// side 97 and margin 32, so the rectangle starts at (951, 32).
PixelRect close_control_rect(const ScreenSize& screen) {
  const int side = std::max(24, std::min(screen.width_px, screen.height_px) * 9 / 100);
  const int margin = side / 3;
  return {screen.width_px - side - margin, margin, side, side};
}

// Works from both edges, with floors of 80 x 28 pixels for small screens. On 1080 x 1920 the size
// is 237 x 153 and the margin 76, which puts the corner at (767, 1691).
PixelRect skip_control_rect(const ScreenSize& screen) {
  const int width = std::max(80, screen.width_px * 22 / 100);
  const int height = std::max(28, screen.height_px * 8 / 100);
  const int margin = height / 2;
  return {screen.width_px - width - margin, screen.height_px - height - margin, width, height};
}

AdSdk::AdSdk(AdSdkDef def) : core_(std::make_shared<detail::Core>(def, queue_)) {}

AdSdk::~AdSdk() {
  // The thread goes first: nothing runs on it while the rest is torn down.
  core_->shutdown();
}

void AdSdk::set_ios_app_pause_on_background(bool pause) {
  std::lock_guard lock(core_->mutex);
  core_->ios_pause = pause;
}

bool AdSdk::ios_app_pause_on_background() const {
  std::lock_guard lock(core_->mutex);
  return core_->ios_pause;
}

void AdSdk::set_request_configuration(RequestConfiguration configuration) {
  std::lock_guard lock(core_->mutex);
  core_->configuration = std::move(configuration);
}

RequestConfiguration AdSdk::request_configuration() const {
  std::lock_guard lock(core_->mutex);
  return core_->configuration;
}

void AdSdk::initialize(std::function<void(const InitializationStatus&)> completion) {
  std::lock_guard lock(core_->mutex);
  ++core_->initialize_calls;
  // A plain pointer is enough because the core owns the thread that holds this task; a shared
  // pointer here would let the task keep its own owner alive.
  detail::Core* core = core_.get();
  core->thread->post_after(core->def.profile.init_latency_seconds, [core, completion = std::move(completion)] {
    {
      // The flag is set before the completion runs, so is_initialized() is already true inside it.
      // The scope ends first because the mutex is not recursive and the completion may call the
      // SDK.
      std::lock_guard inner(core->mutex);
      core->initialized = true;
    }
    InitializationStatus status;
    status.adapters.push_back({"simulated network", true, "Ready."});
    if (completion) completion(status);
  });
}

bool AdSdk::is_initialized() const {
  std::lock_guard lock(core_->mutex);
  return core_->initialized;
}

int AdSdk::initialize_calls() const {
  std::lock_guard lock(core_->mutex);
  return core_->initialize_calls;
}

// Applies to later loads and shows. A load under way keeps the answer and latency it was given at
// its start, and a showing ad keeps its countdown.
void AdSdk::set_profile(NetworkProfile profile) {
  std::lock_guard lock(core_->mutex);
  core_->def.profile = std::move(profile);
}

NetworkProfile AdSdk::profile() const {
  std::lock_guard lock(core_->mutex);
  return core_->def.profile;
}

std::optional<FullScreenView> AdSdk::full_screen(const ScreenSize& screen) const {
  std::lock_guard lock(core_->mutex);
  if (!core_->presentation) return std::nullopt;
  const detail::Presentation& p = *core_->presentation;
  FullScreenView view;
  view.kind = std::string(format_name(p.ad->format));
  view.source = p.ad->unit_id;
  view.headline = p.ad->headline;
  view.seconds_left = core_->seconds_left_locked(p);
  view.rewarded = p.rewarded;
  // Skip and close are never offered together: a rewarded ad of 5 seconds offers skip until the
  // countdown reaches 0, then close. Other formats offer no control before that.
  view.skip_offered = p.rewarded && view.seconds_left > 0.0;
  view.close_offered = view.seconds_left <= 0.0;
  view.skip_rect = skip_control_rect(screen);
  view.close_rect = close_control_rect(screen);
  return view;
}

bool AdSdk::is_showing_full_screen() const {
  std::lock_guard lock(core_->mutex);
  return core_->presentation.has_value();
}

bool AdSdk::press(FullScreenControl control) {
  std::unique_lock lock(core_->mutex);
  detail::Core& core = *core_;
  if (!core.presentation) return false;
  // A copy, since the cases below reset the presentation and still need its ad and its skipped
  // flag.
  const detail::Presentation p = *core.presentation;
  const double left = core.seconds_left_locked(p);
  auto post = [&](auto member) {
    core.post_event_locked(p.ad, 0.0, [member](AdState& ad, std::unique_lock<std::mutex>& inner) {
      // The handler is copied under the lock and called after the unlock, so it may replace the
      // ad's events or start a load without deadlock.
      auto handler = ad.events.*member;
      inner.unlock();
      if (handler) handler();
    });
  };
  switch (control) {
    case FullScreenControl::close:
      if (left > 0.0) return false;
      core.presentation.reset();
      post(&AdEvents::closed);
      return true;
    case FullScreenControl::skip:
      // The skipped flag is shared with the reward event already waiting in the core, so setting
      // it makes that event pay nothing.
      if (!p.rewarded || left <= 0.0) return false;
      *p.skipped = true;
      core.presentation.reset();
      post(&AdEvents::closed);
      return true;
    case FullScreenControl::ad: {
      post(&AdEvents::leaving_application);
      const std::string address = core.def.click_address;
      const auto open = core.def.open_address;
      // A tap leaves the ad showing. The address and the opener are copied first because the
      // opener is app code and runs on the caller's thread without the lock.
      lock.unlock();
      if (open) open(address);
      return true;
    }
  }
  return false;
}

std::vector<BannerView> AdSdk::banners_on_screen(const ScreenSize& screen) const {
  std::lock_guard lock(core_->mutex);
  std::vector<BannerView> views;
  for (const std::weak_ptr<AdState>& weak : core_->banners) {
    const std::shared_ptr<AdState> banner = weak.lock();
    // Tests ever_loaded and not the current status, so a banner stays on screen with its old
    // headline while a reload is pending or after one fails.
    if (!banner || banner->destroyed || banner->hidden || !banner->ever_loaded) continue;
    views.push_back(BannerView{banner->banner.size, banner->banner.position, banner_rect(banner->banner, screen),
                               banner->unit_id, banner->headline});
  }
  return views;
}

// Also counts hidden banners and those that have not loaded yet, unlike banners_on_screen().
std::size_t AdSdk::live_banner_count() const {
  std::lock_guard lock(core_->mutex);
  return static_cast<std::size_t>(std::count_if(core_->banners.begin(), core_->banners.end(), [](const auto& weak) {
    const std::shared_ptr<AdState> banner = weak.lock();
    return banner && !banner->destroyed;
  }));
}

std::vector<LoadRecord> AdSdk::loads() const {
  std::lock_guard lock(core_->mutex);
  return core_->loads;
}

// These calls go to the thread object without taking the core's mutex: the delivered events lock
// it themselves, so holding it here would deadlock.
void AdSdk::settle() { core_->thread->settle(); }
void AdSdk::deliver_due() { core_->thread->pump(); }
std::size_t AdSdk::pending_events() const { return core_->thread->pending(); }
bool AdSdk::on_sdk_thread() const { return core_->thread->on_sdk_thread(); }
double AdSdk::now() const { return core_->now(); }

}  // namespace ads
