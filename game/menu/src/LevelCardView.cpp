/*
 * Works out the card's markers afresh each frame from the button, the menu and the saved progress.
 */
#include "game/LevelCardView.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/widgets.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"

namespace game {

using engine::Object;

void LevelCardView::late_update() {
  const engine::Button* b = button.get();
  const menucode* m = menu.get();
  if (b == nullptr || m == nullptr) return;
  if (Object* l = lock.get()) l->set_active(!b->interactable);
  const Object* start = m->levelNextbtn.get();
  // level_no starts at 0, so without the test on the start button level 0 would look chosen before
  // the player picks one.
  if (Object* c = chosen.get()) c->set_active(start != nullptr && start->active_self() && menucode::level_no == level);
  // Clearing a level unlocks the next one: that key says it was cleared.
  if (Object* c = cleared.get()) c->set_active(engine().prefs().read_int(keys::lock(level + 1)) == 1);
}

}  // namespace game
