/*
 * Each frame sets the panel active on every menu screen except loading, provided both handles
 * resolve.
 */
#include "game/CoinPanelView.hpp"

#include "engine/core/object.hpp"
#include "game/menucode.hpp"

namespace game {

using engine::Object;

void CoinPanelView::late_update() {
  const menucode* m = menu.get();
  Object* p = panel.get();
  if (m != nullptr && p != nullptr) p->set_active(m->screenno != menucode::kLoadingScreen);
}

}  // namespace game
