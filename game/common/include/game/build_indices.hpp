#pragma once
// The game's scenes by build index, the number the engine registers and loads each by.

namespace game {

inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kLevelSceneIndex = 1;

}  // namespace game
