/*
 * Computes where banners go on the screen and implements the app's handle to one banner. The
 * handle shares a state object with the core and refers to the core weakly, so it can outlive the
 * SDK; its calls then do nothing or return a fixed answer. Loading and event delivery are left to
 * the core, while showing, hiding and destroying only set flags under the core's mutex. Those
 * flags are read when the screen is drawn and when a waiting event comes due.
 */
#include "ads/banner.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ad_sdk.hpp"
#include "core.hpp"

namespace ads {

const char* banner_size_name(BannerSize size) {
  switch (size) {
    case BannerSize::banner: return "banner";
    case BannerSize::smart_banner: return "smart banner";
    case BannerSize::leaderboard: return "leaderboard";
    case BannerSize::iab_banner: return "IAB banner";
    case BannerSize::medium_rectangle: return "medium rectangle";
  }
  return "unknown";
}

const char* banner_position_name(BannerPosition position) {
  switch (position) {
    case BannerPosition::top: return "top";
    case BannerPosition::bottom: return "bottom";
    case BannerPosition::top_left: return "top left";
    case BannerPosition::top_right: return "top right";
    case BannerPosition::bottom_left: return "bottom left";
    case BannerPosition::bottom_right: return "bottom right";
    case BannerPosition::center: return "center";
    case BannerPosition::custom: return "custom";
  }
  return "unknown";
}

// Sizes are in dp. Only the smart banner depends on the screen: it takes the full width and a
// height chosen from the screen's height.
DpSize banner_size_dp(BannerSize size, const ScreenSize& screen) {
  switch (size) {
    case BannerSize::banner: return {320, 50};
    case BannerSize::iab_banner: return {468, 60};
    case BannerSize::leaderboard: return {728, 90};
    case BannerSize::medium_rectangle: return {300, 250};
    case BannerSize::smart_banner: {
      // A scale of zero or less counts as 1, which avoids a division by zero.
      const float scale = screen.px_per_dp > 0.0f ? screen.px_per_dp : 1.0f;
      const int height_dp = static_cast<int>(std::lround(screen.height_px / scale));
      const int width_dp = static_cast<int>(std::lround(screen.width_px / scale));
      // The limits are inclusive: 400 dp still gives 32 and 720 dp still gives 50. A 1080 x 1920
      // screen at 3 pixels per dp is 360 x 640 dp, so the banner is 360 x 50 dp.
      return {width_dp, height_dp <= 400 ? 32 : height_dp <= 720 ? 50 : 90};
    }
  }
  return {0, 0};
}

PixelRect banner_rect(const BannerDef& def, const ScreenSize& screen) {
  const float scale = screen.px_per_dp > 0.0f ? screen.px_per_dp : 1.0f;
  const DpSize dp = banner_size_dp(def.size, screen);
  const int w = static_cast<int>(std::lround(dp.width_dp * scale));
  const int h = static_cast<int>(std::lround(dp.height_dp * scale));
  // The free space beside and below the banner, which is also the corner of a banner at the far
  // edge; half of it centres the banner. A 320 x 50 dp banner at scale 3 is 960 x 150 pixels, so
  // on 1080 x 1920 the bottom position is (60, 1770). A banner wider than the screen gets a
  // negative value here.
  const int right = screen.width_px - w;
  const int bottom = screen.height_px - h;
  switch (def.position) {
    case BannerPosition::top: return {right / 2, 0, w, h};
    case BannerPosition::bottom: return {right / 2, bottom, w, h};
    case BannerPosition::center: return {right / 2, bottom / 2, w, h};
    case BannerPosition::top_left: return {0, 0, w, h};
    case BannerPosition::top_right: return {right, 0, w, h};
    case BannerPosition::bottom_left: return {0, bottom, w, h};
    case BannerPosition::bottom_right: return {right, bottom, w, h};
    case BannerPosition::custom:
      // The custom offsets are dp from the top left and are not clamped to the screen.
      return {static_cast<int>(std::lround(def.custom_x_dp * scale)), static_cast<int>(std::lround(def.custom_y_dp * scale)),
              w, h};
  }
  return {0, 0, w, h};
}

Banner::Banner(AdSdk& sdk, BannerDef def)
    : core_(sdk.core_), state_(std::make_shared<detail::AdState>()), def_(std::move(def)) {
  state_->format = AdFormat::banner;
  state_->unit_id = def_.ad_unit_id;
  state_->banner = def_;
  // The state is filled in before this lock because nothing else can reach it until it is added to
  // the list.
  std::lock_guard lock(sdk.core_->mutex);
  auto& banners = sdk.core_->banners;
  // The core holds banners weakly, so entries of vanished banners stay behind until the next
  // banner is made and are removed here.
  banners.erase(std::remove_if(banners.begin(), banners.end(), [](const auto& weak) { return weak.expired(); }),
                banners.end());
  banners.push_back(state_);
}

// Marking the state is needed because waiting events keep it alive; they see the flag and return
// without calling a handler.
Banner::~Banner() { destroy(); }

void Banner::set_events(AdEvents events) {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->events = std::move(events);
  }
}

// A repeated load replaces the one under way: only the newest answer is delivered.
void Banner::load(const AdRequest& request) {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    core->start_load_locked(state_, request);
  }
}

void Banner::show() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->hidden = false;
  }
}

// Only drawing and taps stop. Loads go on and their events still arrive.
void Banner::hide() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->hidden = true;
  }
}

// Final and repeatable: nothing clears the flag, and later loads are ignored.
void Banner::destroy() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->destroyed = true;
  }
}

// False again while a reload is pending, although is_visible() can stay true with the earlier ad.
bool Banner::is_loaded() const {
  auto core = core_.lock();
  if (!core) return false;
  std::lock_guard lock(core->mutex);
  return state_->status == detail::Status::loaded && !state_->destroyed;
}

bool Banner::is_visible() const {
  auto core = core_.lock();
  if (!core) return false;
  std::lock_guard lock(core->mutex);
  return state_->ever_loaded && !state_->hidden && !state_->destroyed;
}

bool Banner::is_destroyed() const {
  auto core = core_.lock();
  if (!core) return true;
  std::lock_guard lock(core->mutex);
  return state_->destroyed;
}

bool Banner::tap() {
  auto core = core_.lock();
  if (!core) return false;
  std::unique_lock lock(core->mutex);
  if (!state_->ever_loaded || state_->hidden || state_->destroyed) return false;
  // Posted in the order in which the app should hear them. Each is an event of its own, so a
  // handler that destroys the banner silences the ones after it.
  for (auto member : {&AdEvents::opening, &AdEvents::leaving_application, &AdEvents::closed}) {
    core->post_event_locked(state_, 0.0, [member](detail::AdState& ad, std::unique_lock<std::mutex>& inner) {
      auto handler = ad.events.*member;
      inner.unlock();
      if (handler) handler();
    });
  }
  const std::string address = core->def.click_address;
  const auto open = core->def.open_address;
  // The opener is app code, so it runs after the unlock, on the caller's thread.
  lock.unlock();
  if (open) open(address);
  return true;
}

}  // namespace ads
