#pragma once
// The menu scene's own screen numbers, beside menucode's fixed 0 home, 4 loading and 5 level
// list.

namespace game {

inline constexpr int kShopScreen = 6;
inline constexpr int kSettingsScreen = 7;
inline constexpr int kMenuScreenCount = 8;

}  // namespace game
