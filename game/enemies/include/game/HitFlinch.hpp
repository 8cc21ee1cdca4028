#pragma once
// Makes a creature flinch away from the player for a moment whenever a hit hurts it and
// leaves it alive: it watches the health bar of the `EnemyPower` on its object and, when the
// bar drops, plays the animator's flinch overlays, backwards and sideways in the share that
// points away from the player. The overlays ride on whatever the creature is doing; the
// animation parameters and states, which the game's rules read, are left alone. A killing
// hit plays no flinch: the death's fall takes over.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class EnemyPower;
class enemyAttack;
class enemycontroller;

namespace engine {
class Animator;
}

class HitFlinch : public engine::Component {
 public:
  static constexpr const char* kBack = "FlinchBack";  // overlay leaning back (weight 1) or forward (-1)
  static constexpr const char* kSide = "FlinchSide";  // overlay leaning to local +X (1) or -X (-1)

 protected:
  void start() override;
  void update() override;

 private:
  void flinch();

  engine::Handle<engine::Animator> anim_;
  engine::Handle<EnemyPower> health_;
  engine::Handle<enemycontroller> controller_;
  engine::Handle<enemyAttack> hunt_;  // whose `player` is the shooter
  float last_fill_ = 1.0f;
};
