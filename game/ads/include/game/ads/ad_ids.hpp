#pragma once
// The ad identifiers and the banner's shape: which ad unit and which second-network game
// identifier a platform gets in test mode or out of it, and the SDK's size and position for
// the controller's banner settings. Pure rules, on no component.

#include <string>

#include "ads/ad_units.hpp"
#include "ads/banner.hpp"

enum class BannerAdType { Banner = 0, SmartBanner = 1, Leaderboard = 2, IABBanner = 3, MediumRectangle = 4 };
enum class BannerAdPosition {
  Top = 0,
  Bottom = 1,
  Center = 2,
  TopRight = 3,
  TopLeft = 4,
  BottomRight = 5,
  BottomLeft = 6,
  Custom = 7,
};

// The ad SDK's size and position for ours, by name (the SDK numbers its positions otherwise).
ads::BannerSize banner_size_for(BannerAdType type);
ads::BannerPosition banner_position_for(BannerAdPosition position);

// The ad unit of `format`: with `test` the network's test unit for the platform, otherwise the
// Android or iOS setting; the empty text on any other platform.
std::string choose_ad_unit(bool test, ads::Platform platform, ads::AdFormat format, const std::string& android_id,
                           const std::string& ios_id);

namespace game {
// The game's identifiers with the second network in test mode (seven decimal digits).
inline constexpr const char* kVantuAndroidGameId = "4917233";
inline constexpr const char* kVantuIosGameId = "4917232";
// The game identifier: with `test` the built-in one of the platform, otherwise the controller's
// setting; the built-in iOS one on any other platform.
std::string choose_game_id(bool test, ads::Platform platform, const std::string& android_id, const std::string& ios_id);
}  // namespace game
