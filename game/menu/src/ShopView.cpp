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
  const int w = std::clamp(menucode::Weapon_num, 0, menucode::kLastWeapon);
  const WeaponSpec& v = weapon_spec(w);
  float best_rate = 0.0f;
  int best_ammo = 0;
  float best_force = 0.0f;
  for (const WeaponSpec& o : weapon_specs()) {
    best_rate = std::max(best_rate, o.fire_rate);
    best_ammo = std::max(best_ammo, o.magazine);
    best_force = std::max(best_force, o.bullet_speed());
  }
  const bool scoped = w <= 4;
  auto set = [&](int i, float fraction, const std::string& text) {
    if (engine::Image* b = bars[i].get()) b->set_fill_amount(fraction);
    if (engine::Text* t = values[i].get()) t->text = text;
  };
  char rate[16];
  std::snprintf(rate, sizeof rate, "%.1f/s", static_cast<double>(v.fire_rate));
  set(0, best_rate > 0 ? v.fire_rate / best_rate : 0.0f, rate);
  set(1, best_ammo > 0 ? static_cast<float>(v.magazine) / static_cast<float>(best_ammo) : 0.0f, std::to_string(v.magazine));
  set(2, best_force > 0 ? v.bullet_speed() / best_force : 0.0f, std::to_string(static_cast<int>(v.bullet_speed() + 0.5f)));
  set(3, scoped ? 1.0f : 0.0f, scoped ? "YES" : "NO");
  if (engine::Text* t = name.get()) t->text = v.name;
  if (engine::Text* t = kind.get()) {
    t->text = std::string(w <= 4 ? "SCOPED RIFLE" : w <= 7 ? "BOLT-ACTION RIFLE" : "ROCKET LAUNCHER") +
              (v.silencer ? "  -  SILENCED" : "");
  }
  if (engine::Text* t = counter.get()) t->text = std::to_string(w + 1) + " / 11";
  const bool owned = w == 0 || engine().prefs().read_int(keys::weapon(w)) == 1;
  if (Object* e = equipped.get()) e->set_active(owned && engine().prefs().read_int(keys::kSelectWeapon) == w);
}

}  // namespace game
