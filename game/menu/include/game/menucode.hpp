#pragma once
// The main menu's component. Its process-wide statics (game/signals.hpp) carry the chosen
// level and the weapon shown in the shop from the menu into the level scene; they start at 0
// with the process and keep their values across scene loads.

#include "engine/core/component.hpp"
#include "game/signals.hpp"

// `level_no` and `Weapon_num` come from game::signals::menucode.
class menucode : public engine::Component, public game::signals::menucode {
 public:
};
