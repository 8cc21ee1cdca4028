#pragma once
// The end of any of the second network's videos in the trace, as the first network's closes
// are: the interstitial's stand-in, the rewarded one and the direct-show one alike.

#include "ads/video_sdk.hpp"

namespace engine {
class Engine;
}

namespace game {

void trace_video_closed(const engine::Engine& engine, ads::ShowResult result);

}  // namespace game
