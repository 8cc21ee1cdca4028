/*
 * Plays a rewarded video and has the PellarController on the same object pay for it. start()
 * settles the game identifier and initializes the placement service; ShowAd() then plays the
 * content, and its result comes back through HandleShowResult().
 */
#include "game/VantuPersonlizedRewarded.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_system.hpp"
#include "game/ads/game_id_beside.hpp"
#include "game/ads/video_trace.hpp"
#include "game/trace.hpp"

void VantuPersonlizedRewarded::start() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removal_pending()) return;
  // Test mode stays on unless a controller beside this component says otherwise.
  bool test = true;
  gameId = game::game_id_beside(*this, gameId, &test);
  ads::PlacementContentInterface& placements = system->video().placement_content();
  if (placements.is_supported()) (void)placements.initialize(gameId, test);
}

void VantuPersonlizedRewarded::ShowAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr) return;
  ads::PlacementContentInterface& placements = system->video().placement_content();
  const std::shared_ptr<ads::PlacementContent> content = placements.content(placementId);
  if (!content || !content->is_showable_ad()) return;
  game::trace::event(engine(), "ad_shown",
                     {game::trace::text("format", "video"), game::trace::text("placement", placementId)});
  // The component may be destroyed while the video plays. The handle then yields null, and the
  // result is neither traced nor rewarded.
  const engine::Handle<VantuPersonlizedRewarded> self(*this);
  placements.show(*content, {.on_start = {}, .on_finish = [self](ads::ShowResult result) {
                               if (VantuPersonlizedRewarded* c = self.get()) c->HandleShowResult(result);
                             }});
}

void VantuPersonlizedRewarded::vantuVideocaller() {
  game::AdSystem* system = game::ad_system(engine());
  // Readiness is asked for "rewardedVideo", while ShowAd() plays placementId and checks that
  // content itself.
  if (system != nullptr && system->video().placement_content().is_ready("rewardedVideo")) ShowAd();
}

void VantuPersonlizedRewarded::HandleShowResult(ads::ShowResult result) {
  game::trace_video_closed(engine(), result);
  switch (result) {
    case ads::ShowResult::finished:
      // Only a finished video pays, and only when a controller sits on this same object.
      if (PellarController* controller = object().get<PellarController>()) controller->GivenRewardVantu();
      break;
    case ads::ShowResult::skipped: engine::log::warning("The player skipped the video - DO NOT REWARD!"); break;
    case ads::ShowResult::failed: engine::log::error("Video failed to show"); break;
  }
}
