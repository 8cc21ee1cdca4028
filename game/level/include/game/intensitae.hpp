#pragma once
// The rig spawner: when the level scene is created, spawns the player rig of the equipped
// weapon ("select_Weapon") where it stands; a stored number without a rig equips weapon 0.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/template.hpp"

class intensitae : public engine::Component {
 public:
  std::vector<engine::Template> player;  // rig templates by weapon number

 protected:
  void awake() override;
};
