/*
 * Refreshes the shop's texts and bars each frame from the displayed weapon's number, which
 * menucode's arrows change. The texts are written on other screens too; only the stage is switched
 * with the shop.
 */
#include "game/ShopView.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/widgets.hpp"
#include "game/menu/menu_screens.hpp"
#include "game/menucode.hpp"
#include "game/models/weapon_lineup.hpp"
#include "game/saved_progress.hpp"

namespace game {

using engine::Object;

void ShopView::late_update() {
  const menucode* m = menu.get();
  if (m == nullptr) return;
  if (Object* st = stage.get()) st->set_active(m->screenno == kShopScreen);
  // Keeps the lookups below in range whatever the shared number holds.
  const int w = std::clamp(menucode::Weapon_num, 0, menucode::kLastWeapon);
  const WeaponSpec& v = weapon_spec(w);
  const std::array<WeaponStat, kShopStatCount> stats = shop_stats(w);
  for (std::size_t i = 0; i < stats.size(); ++i) {
    if (engine::Text* t = labels[i].get()) t->text = stats[i].label;
    if (engine::Image* b = bars[i].get()) b->set_fill_amount(stats[i].fraction);
    if (engine::Text* t = values[i].get()) t->text = stats[i].value;
  }
  if (engine::Text* t = name.get()) t->text = v.name;
  if (engine::Text* t = kind.get()) {
    // Indexed by the weapon class's numeric value, so the order here must follow that enum.
    const char* kinds[] = {"SCOPED RIFLE", "BOLT-ACTION RIFLE", "ROCKET LAUNCHER"};
    t->text = std::string(kinds[static_cast<int>(v.weapon_class)]) + (v.silencer ? "  -  SILENCED" : "");
  }
  if (engine::Text* t = counter.get()) t->text = std::to_string(w + 1) + " / 11";
  // Weapon 0 is owned without a stored key, the same rule as in menucode::update().
  const bool owned = w == 0 || engine().prefs().read_int(keys::weapon(w)) == 1;
  if (Object* e = equipped.get()) e->set_active(owned && engine().prefs().read_int(keys::kSelectWeapon) == w);
}

}  // namespace game
