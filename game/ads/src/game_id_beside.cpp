/*
 * Lets a video component take its game identifier and test flag from the PellarController on the
 * same object.
 */
#include "game/ads/game_id_beside.hpp"

#include "engine/core/object.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_ids.hpp"

namespace game {

std::string game_id_beside(const engine::Component& c, const std::string& fallback, bool* test) {
  const PellarController* controller = c.object().get<PellarController>();
  // `*test` is left untouched here, so callers must set it beforehand; the two start() methods
  // preset true.
  if (controller == nullptr) return fallback;
  *test = controller->Test;
  const ads::Platform platform = controller->platform();
  if (platform == ads::Platform::other) return fallback;
  return choose_game_id(controller->Test, platform, controller->Andriod_VantuAD_ID, controller->IOS_VantuAD_ID);
}

}  // namespace game
