#pragma once
// A banner of the first network. It is displayed at its position as soon as it has loaded,
// without a show call, until it is hidden or destroyed. Main thread only; its events arrive on
// the SDK thread (ads/ad_events.hpp).

#include <memory>
#include <optional>
#include <string>

#include "ads/ad_events.hpp"
#include "ads/screen.hpp"

namespace ads {

class AdSdk;
namespace detail {
class Core;
struct AdState;
}  // namespace detail

// The network's named banner sizes.
enum class BannerSize { banner, smart_banner, leaderboard, iab_banner, medium_rectangle };

// The network's named positions. The numbers are the network's own: an app maps its own
// position names onto these by name, never by number.
enum class BannerPosition {
  top = 0,
  bottom = 1,
  top_left = 2,
  top_right = 3,
  bottom_left = 4,
  bottom_right = 5,
  center = 6,
  custom = 7,
};

// "banner", "smart banner", "leaderboard", "IAB banner", "medium rectangle".
const char* banner_size_name(BannerSize size);
// "top", "bottom", "top left", ..., "center", "custom".
const char* banner_position_name(BannerPosition position);

struct DpSize {
  int width_dp = 0;
  int height_dp = 0;
  friend bool operator==(const DpSize&, const DpSize&) = default;
};

// The size of `size` on `screen`: 320x50, 468x60, 728x90, 300x250 dp; a smart banner spans the
// screen's width, 32, 50 or 90 dp high as the screen's height in dp grows (up to 400, up to
// 720, above).
DpSize banner_size_dp(BannerSize size, const ScreenSize& screen);

struct BannerDef {
  std::string ad_unit_id{};
  BannerSize size = BannerSize::banner;
  BannerPosition position = BannerPosition::top;
  int custom_x_dp = 0;  // left edge for BannerPosition::custom [Units: dp]
  int custom_y_dp = 0;  // top edge for BannerPosition::custom [Units: dp]
};

// Where a banner of `def` sits on `screen`, in pixels: centred horizontally at the top and
// bottom, in the middle of the screen for center, in the corners, or at the custom
// coordinates (scaled from dp).
PixelRect banner_rect(const BannerDef& def, const ScreenSize& screen);

class Banner {
 public:
  // Creates a banner on `sdk`; nothing loads until load().
  Banner(AdSdk& sdk, BannerDef def);
  // Destroys the banner: it leaves the screen and no later event of it is delivered.
  ~Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  const BannerDef& def() const { return def_; }
  // Replaces the handlers; events already on their way use the new ones.
  void set_events(AdEvents events);
  // Requests content; loaded or failed_to_load follows on the SDK thread after the latency.
  void load(const AdRequest& request);
  void show();
  void hide();
  // Takes the banner off the screen for good; later loads do nothing.
  void destroy();

  bool is_loaded() const;
  // Loaded at least once, not hidden and not destroyed.
  bool is_visible() const;
  bool is_destroyed() const;
  // A tap on the banner while it is visible: opening and leaving the application follow on the
  // SDK thread, the advertiser's address is opened, then closed follows. False when hidden.
  bool tap();

 private:
  std::weak_ptr<detail::Core> core_;
  std::shared_ptr<detail::AdState> state_;
  BannerDef def_;
};

}  // namespace ads
