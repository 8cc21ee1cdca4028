/*
 * Owns the ad and video SDKs and drives both once per frame; other code reaches them through
 * ad_system, which callers here test for null.
 */
#include "game/ads/ad_system.hpp"

#include "engine/core/engine.hpp"

namespace game {

ads::Platform ad_platform(engine::PlatformKind kind) {
  switch (kind) {
    case engine::PlatformKind::android: return ads::Platform::android;
    case engine::PlatformKind::ios: return ads::Platform::ios;
    case engine::PlatformKind::other: break;
  }
  return ads::Platform::other;
}

AdSystem::AdSystem(std::unique_ptr<ads::AdSdk> sdk, std::unique_ptr<ads::VideoSdk> video)
    : sdk_(std::move(sdk)), video_(std::move(video)) {}

// Delivery comes before the queue run, so work that a delivered callback posts is done in the same
// frame.
void AdSystem::frame_begin(engine::Engine&) {
  sdk_->deliver_due();
  sdk_->main_thread_queue().run_pending();
  video_->deliver_due();
  video_->main_thread_queue().run_pending();
}

AdSystem* ad_system(const engine::Engine& engine) { return engine.system<AdSystem>(); }

}  // namespace game
