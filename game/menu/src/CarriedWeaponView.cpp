/*
 * Rewrites the text every frame from the equipped weapon in the preferences, so a change made in
 * the shop needs no notification.
 */
#include "game/CarriedWeaponView.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/widgets.hpp"
#include "game/models/weapon_lineup.hpp"
#include "game/saved_progress.hpp"
#include "game/stored_index.hpp"

namespace game {

void CarriedWeaponView::late_update() {
  if (engine::Text* t = text.get()) {
    t->text = std::string("CARRYING: ") + weapon_spec(equipped_weapon(engine().prefs(), keys::kWeaponCount)).name;
  }
}

}  // namespace game
