#pragma once
// The two ad SDKs of the run, as an engine system: it lives as long as the engine, whatever
// scene is loaded, and once per frame (before any component runs) it delivers the events due
// and empties both SDKs' main-thread queues. Work handed to the main thread while a scene load
// is pending therefore still runs, in the next frame, in the new scene.

#include <memory>

#include "ads/ad_sdk.hpp"
#include "ads/video_sdk.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/platform/platform.hpp"

namespace game {

// The ad networks' name for the platform the game believes it runs on.
ads::Platform ad_platform(engine::PlatformKind kind);

class AdSystem final : public engine::EngineSystem {
 public:
  AdSystem(std::unique_ptr<ads::AdSdk> sdk, std::unique_ptr<ads::VideoSdk> video);

  ads::AdSdk& sdk() { return *sdk_; }
  ads::VideoSdk& video() { return *video_; }

  // True while either network covers the screen: the game's clock and sound pause then.
  bool full_screen_showing() const { return sdk_->is_showing_full_screen() || video_->is_showing_full_screen(); }

  void frame_begin(engine::Engine& engine) override;

 private:
  std::unique_ptr<ads::AdSdk> sdk_;
  std::unique_ptr<ads::VideoSdk> video_;
};

// The engine's ad system, or nullptr when the run has no ads (most tests).
AdSystem* ad_system(const engine::Engine& engine);

}  // namespace game
