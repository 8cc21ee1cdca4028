#pragma once
// Initialises the second network's placement-content interface and shows its rewarded video
// when the ad controller has no rewarded ad loaded; a video watched to its end pays 50 coins
// through the controller on the same object. Main thread only: the network delivers the show
// result on the main thread.

#include <string>

#include "ads/video_sdk.hpp"
#include "engine/core/component.hpp"

namespace engine {
class Engine;
}

namespace game {
// The game's identifiers with the second network in test mode (seven decimal digits).
inline constexpr const char* kVantuAndroidGameId = "4917233";
inline constexpr const char* kVantuIosGameId = "4917232";
// The game identifier: with `test` the built-in one of the platform, otherwise the controller's
// setting; the built-in iOS one on any other platform.
std::string choose_game_id(bool test, ads::Platform platform, const std::string& android_id, const std::string& ios_id);
// Traces the end of any of the second network's videos, as the first network's closes are.
void trace_video_closed(const engine::Engine& engine, ads::ShowResult result);
}  // namespace game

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
