#pragma once
// Stored numbers used as indices ("select_Weapon", "levelSlection", the chosen level): one
// out of range (an edited store, an old build) falls back to its safe default with one log
// line, so that a level never starts without its player or its map.

#include <string_view>

namespace engine {
class PrefsStore;
}

namespace game {

// `stored` when it is in 0..count-1, else 0 (and one warning naming `what`). [Limit: count >= 1]
int index_or_first(int stored, int count, std::string_view what);
// The weapon to equip: the stored "select_Weapon" when a rig exists for it, else weapon 0.
int equipped_weapon(const engine::PrefsStore& prefs, int rig_count);
// Whether the menu opens on the level list: "levelSlection" 1. Any value but 0 and 1 opens
// on the home screen, with one warning.
bool menu_opens_on_level_list(const engine::PrefsStore& prefs);

}  // namespace game
