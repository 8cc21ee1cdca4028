/*
 * Reads stored choices through one range check, which logs a bad value and falls back to 0 without
 * rewriting the store.
 */
#include "game/stored_index.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/saved_progress.hpp"

namespace game {

// With a count of 0 no index is valid, yet the result is still 0.
int index_or_first(int stored, int count, std::string_view what) {
  if (stored >= 0 && stored < count) return stored;
  engine::log::warning(std::string(what) + " " + std::to_string(stored) + " is out of range 0 to " +
                       std::to_string(count - 1) + "; using 0");
  return 0;
}

int equipped_weapon(const engine::PrefsStore& prefs, int rig_count) {
  return index_or_first(prefs.read_int(keys::kSelectWeapon), rig_count, "the stored weapon number (select_Weapon)");
}

bool menu_opens_on_level_list(const engine::PrefsStore& prefs) {
  const int stored = prefs.read_int(keys::kLevelSelection);
  // A stored 2 is outside 0 to 1, so it is logged and gives false.
  return index_or_first(stored, 2, "the stored menu request (levelSlection)") == 1;
}

}  // namespace game
