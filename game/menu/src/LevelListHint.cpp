/*
 * Takes the menu's active start button as the sign that a level has been chosen.
 */
#include "game/LevelListHint.hpp"

#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/menucode.hpp"

namespace game {

using engine::Object;

void LevelListHint::late_update() {
  engine::Text* t = text.get();
  const menucode* m = menu.get();
  if (t == nullptr || m == nullptr) return;
  const Object* start = m->levelNextbtn.get();
  if (start != nullptr && start->active_self()) {
    // Levels count from 0: level_no 4 reads "LEVEL 5". Calling an empty level_name would throw,
    // hence the test.
    t->text = "LEVEL " + std::to_string(menucode::level_no + 1) + "  -  " +
              (level_name ? level_name(menucode::level_no) : std::string());
  } else {
    t->text = "CHOOSE A LEVEL";
  }
}

}  // namespace game
