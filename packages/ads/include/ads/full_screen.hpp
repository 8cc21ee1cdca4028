#pragma once
// What a full-screen ad (interstitial, rewarded, rewarded interstitial, second-network video)
// asks the app to draw over the game while it shows, and the player's controls on it. The SDK
// decides; the app only draws this description and passes taps on.

#include <string>

#include "ads/screen.hpp"

namespace ads {

struct FullScreenView {
  std::string kind{};          // "interstitial", "rewarded", "rewarded interstitial" or "video"
  std::string source{};        // the ad unit identifier or the placement shown
  std::string headline{};      // the advertiser's line, drawn in the middle
  double seconds_left = 0;     // countdown to the end of the ad [Units: s]
  bool rewarded = false;       // watching to the end earns something
  bool skip_offered = false;   // the skip control is there (a rewarded ad before its end)
  bool close_offered = false;  // the close control is there (after the countdown)
  PixelRect skip_rect{};       // where skip is drawn and tapped, when offered
  PixelRect close_rect{};      // where close is drawn and tapped, when offered
};

enum class FullScreenControl {
  close,  // ends the ad once its countdown is over
  skip,   // ends a rewarded ad before its end: nothing is earned
  ad,     // a tap on the ad itself: leaves the application for the advertiser's address
};

// Where the controls sit on `screen`: close in the top right corner, skip at the bottom right.
PixelRect close_control_rect(const ScreenSize& screen);
PixelRect skip_control_rect(const ScreenSize& screen);

}  // namespace ads
