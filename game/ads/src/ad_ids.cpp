/*
 * Turns the controller's ad settings into SDK values and picks the identifiers to use from the
 * test flag and the platform.
 */
#include "game/ads/ad_ids.hpp"

ads::BannerSize banner_size_for(BannerAdType type) {
  switch (type) {
    case BannerAdType::Banner: return ads::BannerSize::banner;
    case BannerAdType::SmartBanner: return ads::BannerSize::smart_banner;
    case BannerAdType::Leaderboard: return ads::BannerSize::leaderboard;
    case BannerAdType::IABBanner: return ads::BannerSize::iab_banner;
    case BannerAdType::MediumRectangle: return ads::BannerSize::medium_rectangle;
  }
  // Reached only by a value outside the enumeration, such as a bad number cast to it; a plain
  // banner is then used.
  return ads::BannerSize::banner;
}

ads::BannerPosition banner_position_for(BannerAdPosition position) {
  switch (position) {
    case BannerAdPosition::Top: return ads::BannerPosition::top;
    case BannerAdPosition::Bottom: return ads::BannerPosition::bottom;
    case BannerAdPosition::Center: return ads::BannerPosition::center;
    case BannerAdPosition::TopRight: return ads::BannerPosition::top_right;
    case BannerAdPosition::TopLeft: return ads::BannerPosition::top_left;
    case BannerAdPosition::BottomRight: return ads::BannerPosition::bottom_right;
    case BannerAdPosition::BottomLeft: return ads::BannerPosition::bottom_left;
    case BannerAdPosition::Custom: return ads::BannerPosition::custom;
  }
  return ads::BannerPosition::top;
}

// The platform is tested first, so `other` gives an empty unit even in test mode. With `test` true
// on iOS the result is the SDK's test unit for the format; with `test` false on Android it is
// `android_id`.
std::string choose_ad_unit(bool test, ads::Platform platform, ads::AdFormat format, const std::string& android_id,
                           const std::string& ios_id) {
  if (platform == ads::Platform::other) return {};
  if (test) return ads::test_ad_unit_id(format, platform);
  return platform == ads::Platform::android ? android_id : ios_id;
}

namespace game {
std::string choose_game_id(bool test, ads::Platform platform, const std::string& android_id, const std::string& ios_id) {
  switch (platform) {
    case ads::Platform::android: return test ? kVantuAndroidGameId : android_id;
    case ads::Platform::ios: return test ? kVantuIosGameId : ios_id;
    case ads::Platform::other: break;
  }
  // `other` ends here whatever `test` says, so neither of the passed identifiers is used for it.
  return kVantuIosGameId;
}
}  // namespace game
