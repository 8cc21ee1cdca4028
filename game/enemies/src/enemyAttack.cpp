/*
 * Decides in each frame how a creature responds to the player: within kAttackRange it stops its
 * agent, turns and strikes; within kChaseRange, or while `bullet` is set, it runs after the
 * player; otherwise flags and agent stay as they were. The choice reaches the animation through
 * the flags of enemycontroller and the movement through the NavAgent. A bite goes to the power bar
 * through GamEPlaY and to the HUD through the feedback signals.
 */
#include "game/enemyAttack.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/GamEPlaY.hpp"
#include "game/enemycontroller.hpp"
#include "game/jumpScript.hpp"
#include "game/signals.hpp"

void enemyAttack::start() {
  if (engine::Object* p = scene().find_with_tag("Player")) player = p->handle();
  attacktime = 0.0f;
  nav = engine::handle_to(object().get<engine::NavAgent>());
  EC = engine::handle_to(object().get<enemycontroller>());
  wander = engine::handle_to(object().get<BL_RandomBot>());
}

int enemyAttack::steer_every(float distance, bool reacting_to_hit) {
  // Near the player, or reacting to a hit, its walk is seen up close: steered every frame.
  if (distance < kCloseWatchRange || reacting_to_hit) return 1;
  // The cast drops the fraction: 2.5 steps beyond the close range give 2 + 2, so steering every
  // 4th frame, unless kMaxSteerEvery is lower.
  const int farther = static_cast<int>((distance - kCloseWatchRange) / kSteerStepRange);
  return std::min(engine::Navigation::kMaxSteerEvery, 2 + farther);
}

void enemyAttack::update() {
  enemycontroller* ec = EC.get();  // for this call: nothing goes before the frame ends
  if (ec == nullptr) return;
  engine::NavAgent* agent = nav.get();
  // With the player down the creature drops its flags, and its agent is enabled again because an
  // attack may have left it off.
  if (jumpScript::die) {
    ec->attack = false;
    ec->run = false;
    ec->walk = false;
    if (agent != nullptr) agent->set_enabled(true);
    return;
  }
  const engine::Object* target = player.get();
  if (target == nullptr) return;
  const glm::vec3 me = object().position();
  const glm::vec3 them = target->position();
  const float d = glm::distance(me, them);
  if (agent != nullptr) agent->steer_every = steer_every(d, ec->hitFace || ec->HitBody);
  if (d < kAttackRange) {
    if (BL_RandomBot* roaming = wander.get()) roaming->set_enabled(false);
    ec->run = false;
    if (agent != nullptr) agent->set_enabled(false);
    ec->attack = true;
    object().set_rotation(engine::look_rotation(glm::vec3(them.x, me.y, them.z) - me));  // about the vertical only
    // The attack animation needs only the distance; the bite also needs the ray from raycube to
    // hit an object tagged as the player.
    const engine::Object* origin = raycube.get();
    if (origin == nullptr) return;
    auto hit = engine::PhysicsWorld::in(scene()).ray_cast(origin->position(), origin->forward(), kAttackRange);
    if (!hit) return;
    ec->attack = true;
    if (!hit->object().has_tag("Player")) return;
    // The first bite lands at once, then attacktime holds off the next for 1 s, counted only in
    // frames where the ray hits the player.
    if (attacktime <= 0.0f) {
      if (GamEPlaY* flow = flow_.get(scene())) flow->change_power(-GamEPlaY::kCreatureBite);
      ++game::signals::feedback::strikes;  // the HUD's hurt edge points back at this creature
      game::signals::feedback::strike_x = me.x;
      game::signals::feedback::strike_z = me.z;
      attacktime = 1.0f;
    } else {
      attacktime -= static_cast<float>(engine().clock().delta_seconds());
    }
  } else if (d < kChaseRange || bullet) {
    if (BL_RandomBot* roaming = wander.get()) roaming->set_enabled(false);
    // Drawn again in every chasing frame, so the pace keeps changing between 2 and 6 during one
    // chase.
    if (agent != nullptr) agent->speed = engine().random().range_float(2.0f, 6.0f);
    ec->attack = false;
    ec->run = true;
    if (agent != nullptr) {
      // The attack branch switches the agent off, so a player who steps back out of range is
      // followed only after this.
      agent->set_enabled(true);
      agent->set_destination(them);
    }
  }
}
