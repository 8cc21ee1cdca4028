#pragma once
// Initialises the second network's placement-content interface and shows its rewarded video
// when the ad controller has no rewarded ad loaded; a video watched to its end pays the
// controller's video reward, through the controller on the same object. Main thread only: the network delivers the show
// result on the main thread.

#include <string>

#include "ads/video_sdk.hpp"
#include "engine/core/component.hpp"
#include "game/ads/ad_ids.hpp"

class VantuPersonlizedRewarded : public engine::Component {
 public:
  std::string placementId = "rewardedVideo";

  void ShowAd();
  // Shows the rewarded video if placement "rewardedVideo" is ready.
  void vantuVideocaller();

  const std::string& game_id() const { return gameId; }

 protected:
  void start() override;

 private:
  void HandleShowResult(ads::ShowResult result);
  std::string gameId = game::kVantuIosGameId;
};
