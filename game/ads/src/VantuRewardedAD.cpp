/*
 * Runs rewarded videos through the direct-show service and pays through the PellarController on
 * the same object. start() initializes the service and adds a listener that on_destroy() takes
 * away again.
 */
#include "game/VantuRewardedAD.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_system.hpp"
#include "game/ads/game_id_beside.hpp"
#include "game/ads/video_trace.hpp"

void VantuRewardedAD::start() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removal_pending()) return;
  bool test = true;
  gameId = game::game_id_beside(*this, gameId, &test);
  (void)system->video().direct_show().initialize(gameId, test);
  engine::Engine* e = &engine();
  // This listener only traces the close; the payment is made in OnShowFinished(). It captures the
  // engine alone, so it does not depend on this component.
  closes_listener_ = system->video().direct_show().add_listener(
      {.on_finish = [e](const std::string&, ads::ShowResult result) { game::trace_video_closed(*e, result); }});
}

void VantuRewardedAD::on_destroy() {
  game::AdSystem* system = game::ad_system(engine());
  // An id of 0 means that no listener was added, as when start() returned early. Resetting it
  // afterwards keeps a second call from removing it twice.
  if (system != nullptr && closes_listener_ != 0) system->video().direct_show().remove_listener(closes_listener_);
  closes_listener_ = 0;
}

void VantuRewardedAD::ShowVantuRewardAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system != nullptr && system->video().direct_show().is_ready()) system->video().direct_show().show(myPlacementId);
}

void VantuRewardedAD::OnPlacementReady(const std::string& placement) {
  game::AdSystem* system = game::ad_system(engine());
  // Shows the ad as soon as its own placement reports ready; other placements are ignored.
  if (system != nullptr && placement == myPlacementId) system->video().direct_show().show(myPlacementId);
}

void VantuRewardedAD::OnShowFinished(const std::string&, ads::ShowResult result) {
  switch (result) {
    case ads::ShowResult::failed: engine::log::warning("The ad did not finish due to an error."); break;
    case ads::ShowResult::finished:
      // Without a controller on this object, a finished video pays nothing.
      if (PellarController* controller = object().get<PellarController>()) controller->GivenRewardVantu();
      break;
    case ads::ShowResult::skipped: break;
  }
}

void VantuRewardedAD::OnShowError(const std::string&) {}
void VantuRewardedAD::OnShowStarted(const std::string&) {}
