#pragma once
// Initialises the second network's direct-show interface and shows its placement on request.
// Its listener operations are not registered with the network (a registered ready listener
// would show a video without the player asking); only the end of each direct-show video is
// heard, for the trace. Main thread only.

#include <string>

#include "ads/video_sdk.hpp"
#include "engine/core/component.hpp"
#include "game/ads/ad_ids.hpp"

class VantuRewardedAD : public engine::Component {
 public:
  std::string myPlacementId = "rewardedVideo";

  // Shows myPlacementId if the default placement is ready.
  void ShowVantuRewardAd();
  // The listener operations.
  void OnPlacementReady(const std::string& placement);
  void OnShowFinished(const std::string& placement, ads::ShowResult result);
  void OnShowError(const std::string& message);
  void OnShowStarted(const std::string& placement);

  const std::string& game_id() const { return gameId; }

 protected:
  void start() override;
  void on_destroy() override;

 private:
  std::string gameId = game::kVantuIosGameId;
  ads::ListenerId closes_listener_ = 0;  // traces each direct-show video's end; 0 when none
};
