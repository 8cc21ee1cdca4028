#pragma once
// The main menu's component. Its process-wide statics carry the chosen level and the weapon
// shown in the shop from the menu into the level scene; they start at 0 with the process
// and keep their values across scene loads.

#include "engine/core/component.hpp"

class menucode : public engine::Component {
 public:
  static int level_no;    // the chosen level number; read by the level scene, never cleared
  static int Weapon_num;  // the weapon number shown in the shop, 0 to 10
};
