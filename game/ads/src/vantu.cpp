/*
 * Implements the three video components and the helpers they share. Each start() takes the game
 * identifier and test flag from the PellarController beside it and initializes its video service,
 * placement content for one and direct show for the other; VantuPersonlizedADVideo has no start()
 * here and only plays. Finished rewarded videos lead back to the controller, which pays the coins,
 * while closes are traced on their own path.
 */
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "game/PellarController.hpp"
#include "game/VantuPersonlizedADVideo.hpp"
#include "game/VantuPersonlizedRewarded.hpp"
#include "game/VantuRewardedAD.hpp"
#include "game/ads/ad_system.hpp"
#include "game/trace.hpp"

namespace game {
// Takes the engine instead of a component, so callbacks that outlive their component can still
// trace.
void trace_video_closed(const engine::Engine& engine, ads::ShowResult result) {
  trace::event(engine, "ad_closed", {trace::text("format", "video"), trace::text("result", ads::show_result_name(result))});
}

// In test mode the built-in identifier of the platform wins over the passed one: `test` true on
// Android gives kVantuAndroidGameId, `test` false gives `android_id`.
std::string choose_game_id(bool test, ads::Platform platform, const std::string& android_id, const std::string& ios_id) {
  switch (platform) {
    case ads::Platform::android: return test ? kVantuAndroidGameId : android_id;
    case ads::Platform::ios: return test ? kVantuIosGameId : ios_id;
    case ads::Platform::other: break;
  }
  return kVantuIosGameId;
}
}  // namespace game

namespace {
// The controller's choice of game identifier for a component beside it; `fallback` without one.
std::string game_id_beside(const engine::Component& c, const std::string& fallback, bool* test) {
  const PellarController* controller = c.object().get<PellarController>();
  if (controller == nullptr) return fallback;
  *test = controller->Test;
  const ads::Platform platform = controller->platform();
  // By now `*test` already holds the controller's flag, so on such a platform the caller keeps its
  // own identifier but follows the controller's test mode.
  if (platform == ads::Platform::other) return fallback;
  return game::choose_game_id(controller->Test, platform, controller->Andriod_VantuAD_ID, controller->IOS_VantuAD_ID);
}
}  // namespace

// Tests readiness first, then leaves the content check, the trace and the show to
// ShowAdWhenReady().
void VantuPersonlizedADVideo::ShowAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system != nullptr && system->video().placement_content().is_ready(placementId)) ShowAdWhenReady();
}

void VantuPersonlizedADVideo::ShowAdWhenReady() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr) return;
  ads::PlacementContentInterface& placements = system->video().placement_content();
  const std::shared_ptr<ads::PlacementContent> content = placements.content(placementId);
  // Content can be absent or not an ad that can be shown; either way the call ends before
  // "ad_shown" is traced.
  if (!content || !content->is_showable_ad()) return;
  game::trace::event(engine(), "ad_shown", {game::trace::text("format", "video"), game::trace::text("placement", placementId)});
  engine::Engine* e = &engine();
  placements.show(*content, {.on_start = {}, .on_finish = [e](ads::ShowResult result) { game::trace_video_closed(*e, result); }});
}

void VantuPersonlizedRewarded::start() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removal_pending()) return;
  bool test = true;
  // The present gameId goes in as the fallback, so it survives when no controller supplies
  // another.
  gameId = game_id_beside(*this, gameId, &test);
  ads::PlacementContentInterface& placements = system->video().placement_content();
  // The service is initialized only where it is supported; elsewhere the component still exists
  // but its placements are never set up.
  if (placements.is_supported()) (void)placements.initialize(gameId, test);
}

void VantuPersonlizedRewarded::ShowAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr) return;
  ads::PlacementContentInterface& placements = system->video().placement_content();
  const std::shared_ptr<ads::PlacementContent> content = placements.content(placementId);
  if (!content || !content->is_showable_ad()) return;
  game::trace::event(engine(), "ad_shown", {game::trace::text("format", "video"), game::trace::text("placement", placementId)});
  const engine::Handle<VantuPersonlizedRewarded> self(*this);
  placements.show(*content, {.on_start = {}, .on_finish = [self](ads::ShowResult result) {
                               // The result is handled only while the component lives, because the
                               // payment needs its object to find the controller.
                               if (VantuPersonlizedRewarded* c = self.get()) c->HandleShowResult(result);
                             }});
}

void VantuPersonlizedRewarded::vantuVideocaller() {
  game::AdSystem* system = game::ad_system(engine());
  if (system != nullptr && system->video().placement_content().is_ready("rewardedVideo")) ShowAd();
}

// The close is traced before the result is judged, so skipped and failed videos are recorded as
// well as finished ones.
void VantuPersonlizedRewarded::HandleShowResult(ads::ShowResult result) {
  game::trace_video_closed(engine(), result);
  switch (result) {
    case ads::ShowResult::finished:
      if (PellarController* controller = object().get<PellarController>()) controller->GivenRewardVantu();
      break;
    case ads::ShowResult::skipped: engine::log::warning("The player skipped the video - DO NOT REWARD!"); break;
    case ads::ShowResult::failed: engine::log::error("Video failed to show"); break;
  }
}

void VantuRewardedAD::start() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removal_pending()) return;
  bool test = true;
  gameId = game_id_beside(*this, gameId, &test);
  (void)system->video().direct_show().initialize(gameId, test);
  engine::Engine* e = &engine();
  // The id is kept because on_destroy() needs it to remove exactly this listener; without that,
  // the service would go on calling it after the component is gone.
  closes_listener_ = system->video().direct_show().add_listener(
      {.on_finish = [e](const std::string&, ads::ShowResult result) { game::trace_video_closed(*e, result); }});
}

void VantuRewardedAD::on_destroy() {
  game::AdSystem* system = game::ad_system(engine());
  if (system != nullptr && closes_listener_ != 0) system->video().direct_show().remove_listener(closes_listener_);
  closes_listener_ = 0;
}

void VantuRewardedAD::ShowVantuRewardAd() {
  game::AdSystem* system = game::ad_system(engine());
  // Readiness is asked without a placement, then myPlacementId is shown.
  if (system != nullptr && system->video().direct_show().is_ready()) system->video().direct_show().show(myPlacementId);
}

void VantuRewardedAD::OnPlacementReady(const std::string& placement) {
  game::AdSystem* system = game::ad_system(engine());
  // The show starts from the ready notice itself, with no further call by the game.
  if (system != nullptr && placement == myPlacementId) system->video().direct_show().show(myPlacementId);
}

// Pays for a finished video only. A skip passes silently here, while a failure leaves a warning in
// the log.
void VantuRewardedAD::OnShowFinished(const std::string&, ads::ShowResult result) {
  switch (result) {
    case ads::ShowResult::failed: engine::log::warning("The ad did not finish due to an error."); break;
    case ads::ShowResult::finished:
      if (PellarController* controller = object().get<PellarController>()) controller->GivenRewardVantu();
      break;
    case ads::ShowResult::skipped: break;
  }
}

void VantuRewardedAD::OnShowError(const std::string&) {}
void VantuRewardedAD::OnShowStarted(const std::string&) {}
