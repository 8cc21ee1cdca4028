#pragma once
// The app's side of the two simulated ad networks: it makes the SDKs for the run, gives them
// the game's frame times in headless and screenshot runs (so a run replays exactly), pauses
// the game's clock and sound while a full-screen ad covers it, and draws what the SDKs ask
// for over the game: banners at their places, full-screen ads with their countdown, close and
// skip controls. Taps on those go back to the SDK.

#include <memory>

#include "ads/clock.hpp"
#include "ads/profile.hpp"

namespace engine {
class Engine;
class FrameDriver;
class Mixer;
class Platform;
}  // namespace engine

namespace game {
class AdSystem;
}

namespace app {

struct AdSetup {
  ads::NetworkProfile profile{};
  std::uint64_t seed = 1;
  bool manual_time = false;  // the SDKs count the frames' times instead of the wall clock
  bool muted = false;        // the sound setting to go back to after an ad
};

// Adds the ad system to `engine` and the hooks that run it to `driver`. Everything lent must
// outlive the engine.
game::AdSystem& install_ads(engine::Engine& engine, engine::FrameDriver& driver, engine::Platform& platform,
                            engine::Mixer& mixer, const AdSetup& setup);

}  // namespace app
