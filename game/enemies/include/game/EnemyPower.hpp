#pragma once
// A creature's health: its bar starts full, each hit takes a share that depends on the level,
// and the creature dies when the bar is empty. 32-bit float throughout, clamped by the bar.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Image;
}

class EnemyPower : public engine::Component {
 public:
  engine::Handle<engine::Image> powerBar;
  float bullet_power = 20.0f;  // template value; replaced by 100 minus itself before the first frame
  float currentHealth = 0.0f;
  float maxHealth = 0.0f;  // the level's creature power

  void enemyPowerFunction(float power);

 protected:
  void start() override;
};
