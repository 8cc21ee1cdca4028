#pragma once
// The second network's game identifier for a component on the ad object: the rule of
// choose_game_id (game/ads/ad_ids.hpp) on the `Test` and the identifiers of the
// PellarController beside it.

#include <string>

namespace engine {
class Component;
}

namespace game {

// The controller's choice of game identifier for a component beside it; `fallback` without
// one, or on a platform the network does not serve. Sets `*test` to the controller's `Test`.
std::string game_id_beside(const engine::Component& c, const std::string& fallback, bool* test);

}  // namespace game
