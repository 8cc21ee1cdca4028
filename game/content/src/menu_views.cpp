/*
 * Brings the menu's widgets in line with the current state once per frame. Each component's
 * late_update resolves its handles, stops or skips a widget when one is null, and writes text,
 * fill or active state derived from menucode and the stored preferences. Nothing is written back
 * to either, so the views don't depend on each other's order. LoadingView alone keeps a value
 * between frames, the time its screen appeared.
 */
#include "menu_views.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/widgets.hpp"
#include "game/content/menu_scene.hpp"
#include "game/content/weapon_content.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/stored_index.hpp"
#include "level_variants.hpp"

namespace game {

using engine::Handle;
using engine::Object;

void CoinPanelView::late_update() {
  const menucode* m = menu.get();
  Object* p = panel.get();
  if (m != nullptr && p != nullptr) p->set_active(m->screenno != menucode::kLoadingScreen);
}

void LevelCardView::late_update() {
  const engine::Button* b = button.get();
  const menucode* m = menu.get();
  if (b == nullptr || m == nullptr) return;
  // The lock mirrors the button: whatever makes the button interactable also lifts the lock, so no
  // unlocking rule is repeated here.
  if (Object* l = lock.get()) l->set_active(!b->interactable);
  const Object* start = m->levelNextbtn.get();
  // level_no holds some number at all times, so the frame also waits for an active start button;
  // without that a card would look chosen before a choice.
  if (Object* c = chosen.get()) c->set_active(start != nullptr && start->active_self() && menucode::level_no == level);
  // Clearing a level unlocks the next one: that key says it was cleared.
  if (Object* c = cleared.get()) c->set_active(engine().prefs().read_int(keys::lock(level + 1)) == 1);
}

void CarriedWeaponView::late_update() {
  if (engine::Text* t = text.get()) {
    t->text = std::string("CARRYING: ") + weapon_spec(equipped_weapon(engine().prefs(), keys::kWeaponCount)).name;
  }
}

void LevelListHint::late_update() {
  engine::Text* t = text.get();
  const menucode* m = menu.get();
  if (t == nullptr || m == nullptr) return;
  const Object* start = m->levelNextbtn.get();
  if (start != nullptr && start->active_self()) {
    t->text = "LEVEL " + std::to_string(menucode::level_no + 1) + "  -  " + level_look(menucode::level_no).name;
  } else {
    t->text = "CHOOSE A LEVEL";
  }
}

void ShopView::late_update() {
  const menucode* m = menu.get();
  if (m == nullptr) return;
  if (Object* st = stage.get()) st->set_active(m->screenno == kShopScreen);
  // Everything below uses the clamped w, so a Weapon_num outside the list shows the nearest valid
  // weapon.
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
    // Picked by the numeric value of weapon_class: the strings must stay in the enum's order, and
    // a new class needs one here.
    const char* kinds[] = {"SCOPED RIFLE", "BOLT-ACTION RIFLE", "ROCKET LAUNCHER"};
    t->text = std::string(kinds[static_cast<int>(v.weapon_class)]) +
              (v.silencer ? "  -  SILENCED" : "");
  }
  if (engine::Text* t = counter.get()) t->text = std::to_string(w + 1) + " / 11";
  // Weapon 0 counts as owned without a stored key; the others need a stored 1.
  const bool owned = w == 0 || engine().prefs().read_int(keys::weapon(w)) == 1;
  if (Object* e = equipped.get()) e->set_active(owned && engine().prefs().read_int(keys::kSelectWeapon) == w);
}

void LoadingView::late_update() {
  const Object* sc = screen.get();
  engine::Image* b = bar.get();
  if (sc == nullptr || b == nullptr) return;
  const double now = engine().clock().time_seconds();
  if (!sc->active_self()) {
    // A negative time means "not on screen", so the next showing starts the bar from empty again.
    shown_at_ = -1.0;
    return;
  }
  if (shown_at_ < 0.0) shown_at_ = now;
  // 1.5 s after the first visible frame the fill is 0.5.
  b->set_fill_amount(static_cast<float>((now - shown_at_) / 3.0));
  if (engine::Text* t = title.get()) {
    t->text = "LEVEL " + std::to_string(menucode::level_no + 1) + "  -  " + level_look(menucode::level_no).name;
  }
}

}  // namespace game
