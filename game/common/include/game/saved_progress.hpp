#pragma once
// The keys of the saved progress in the preferences store, spelled exactly as stored.
// Composite keys are the prefix followed by the decimal number, no separator: "lock12".

#include <string>

namespace game::keys {

inline constexpr const char* kGameScore = "GameScore";           // coin balance
inline constexpr const char* kSelectWeapon = "select_Weapon";    // weapon number to equip
inline constexpr const char* kLevelSelection = "levelSlection";  // 1: the menu opens on the level list
inline constexpr const char* kReward = "Reward";                 // sum of rewarded-ad amounts

// "lock"+N: 1 when level N is unlocked. [Limit: N >= 0]
inline std::string lock(int level) { return "lock" + std::to_string(level); }
// "weapon"+N: 1 when weapon N is owned. [Limit: N >= 0]
inline std::string weapon(int number) { return "weapon" + std::to_string(number); }

inline constexpr int kWeaponCount = 11;  // weapon numbers 0 to 10

}  // namespace game::keys
