/*
 * Waits, after the updates of each frame, for the creature's `die` flag, then hides its bar object
 * and switches itself off.
 */
#include "game/HideBarWhenDead.hpp"

#include "engine/core/object.hpp"
#include "game/enemycontroller.hpp"

namespace game {

void HideBarWhenDead::late_update() {
  const enemycontroller* c = controller_.get();
  if (c == nullptr) {
    controller_ = engine::handle_to(object().get<enemycontroller>());
    return;
  }
  if (!c->die) return;
  if (engine::Object* b = bar.get()) b->set_active(false);
  set_enabled(false);
}

}  // namespace game
