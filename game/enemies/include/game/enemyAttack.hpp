#pragma once
// A creature's hunt: chases the player within 26 units (or for good once shot), and within
// 3 units stops, turns to the player and strikes along its attack ray, taking 0.1 off the
// player's power bar at most once per second while the ray reaches the player.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/partner.hpp"

class BL_RandomBot;
class GamEPlaY;
class enemycontroller;

namespace engine {
class NavAgent;
class Object;
}  // namespace engine

class enemyAttack : public engine::Component {
 public:
  static constexpr float kAttackRange = 3.0f;  // [Units: wu]
  static constexpr float kChaseRange = 26.0f;
  // Within this distance of the player (where the player sees it close up) a creature's walk
  // is steered by the crowd every frame; farther, in one frame of two, and of one more for
  // every kSteerStepRange beyond, up to the crowd's limit (engine::NavAgent::steer_every).
  static constexpr float kCloseWatchRange = 15.0f;
  static constexpr float kSteerStepRange = 5.0f;
  static int steer_every(float distance, bool reacting_to_hit);

  engine::Handle<engine::Object> player;   // the object tagged "Player", found before the first frame
  engine::Handle<engine::Object> raycube;  // the attack ray's origin; its forward is the strike
  bool bullet = false;                     // shot: chases for good
  engine::Handle<enemycontroller> EC;      // the controller on this object, taken before the first frame

  float cooldown_for_tests() const { return attacktime; }

 protected:
  void start() override;
  void update() override;

 private:
  float attacktime = 0.0f;
  engine::Handle<engine::NavAgent> nav;
  engine::Handle<BL_RandomBot> wander;  // the roaming on this object, taken before the first frame
  engine::Partner<GamEPlaY> flow_;      // whose power bar a strike drains
};
