/*
 * Shows a video from the placement named by placementId and traces its start and end; no reward is
 * paid for it.
 */
#include "game/VantuPersonlizedADVideo.hpp"

#include "engine/core/engine.hpp"
#include "game/ads/ad_system.hpp"
#include "game/ads/video_trace.hpp"
#include "game/trace.hpp"

void VantuPersonlizedADVideo::ShowAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system != nullptr && system->video().placement_content().is_ready(placementId)) ShowAdWhenReady();
}

void VantuPersonlizedADVideo::ShowAdWhenReady() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr) return;
  ads::PlacementContentInterface& placements = system->video().placement_content();
  const std::shared_ptr<ads::PlacementContent> content = placements.content(placementId);
  // ShowAdWhenReady() is also called directly by PellarController, so the content is checked here
  // and not only in ShowAd().
  if (!content || !content->is_showable_ad()) return;
  game::trace::event(engine(), "ad_shown",
                     {game::trace::text("format", "video"), game::trace::text("placement", placementId)});
  // The callback holds just the engine, so the close is traced even if this component is gone.
  engine::Engine* e = &engine();
  placements.show(*content,
                  {.on_start = {}, .on_finish = [e](ads::ShowResult result) { game::trace_video_closed(*e, result); }});
}
