#pragma once
// A creature's animation switchboard: turns the behaviour flags into the animation
// controller's parameters with a fixed priority (death, head hit, body hit, attack, run,
// walk), runs the timed hit reactions, raises the damage overlay while attacking, and
// carries out the death: the kill is counted once and the creature goes 2 s later.

#include "engine/core/component.hpp"

namespace engine {
class Animator;
}

class enemycontroller : public engine::Component {
 public:
  bool run = false;
  bool walk = false;
  bool attack = false;
  bool die = false;
  bool hitFace = false;
  bool HitBody = false;

  void STOP();         // ends a hit reaction
  void Destroythis();  // removes the creature
  void Damage();       // raises the damage overlay

  // The animator on this object, taken before the first frame; nullptr before that.
  engine::Animator* animator() const;

  int death_for_tests() const { return death; }
  int damage_lock_for_tests() const { return Damaage; }

 protected:
  void start() override;
  void update() override;

 private:
  engine::Handle<engine::Animator> anime;
  // The animator's parameters by index, in the order of Parameter, taken before the first frame.
  enum Parameter { kDie, kHitface, kHitbody, kAttack, kRun, kWalk, kParameterCount };
  int parameter_ids[kParameterCount] = {-1, -1, -1, -1, -1, -1};
  int death = 0;
  int Damaage = 0;
};
