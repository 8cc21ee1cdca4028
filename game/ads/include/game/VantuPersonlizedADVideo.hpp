#pragma once
// Shows the second network's interstitial-style video when the ad controller has no
// interstitial loaded. Sits on the ad object, so the controller finds it in either scene.
// Main thread only.

#include <string>

#include "engine/core/component.hpp"

class VantuPersonlizedADVideo : public engine::Component {
 public:
  std::string placementId = "video";

  // Shows the placement if it is ready.
  void ShowAd();
  // Shows the placement's content if it is showable ad content; nothing learns how it ended.
  void ShowAdWhenReady();
};
