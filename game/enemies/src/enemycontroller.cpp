/*
 * Walks the flags from the highest priority down and returns at the first that applies, so the
 * parameters below it keep their last values. Delayed calls finish what update() begins: STOP()
 * ends a hit reaction, Destroythis() removes the body and Damage() raises the overlay flag.
 * `death` and `Damaage` are latches that let a death or a hit reaction start once although its
 * flag stays up for many frames.
 */
#include "game/enemycontroller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/nav_agent.hpp"
#include "game/Cleared.hpp"
#include "game/GamEPlaY.hpp"
#include "game/trace.hpp"
#include "game/enemyAttack.hpp"
#include "game/signals.hpp"
#include "packages/minimap.hpp"

void enemycontroller::start() {
  anime = engine::handle_to(object().get<engine::Animator>());
  if (engine::Animator* a = anime.get()) {
    // Must keep the order of Parameter, since the id of names[i] is stored at index i.
    const char* names[kParameterCount] = {"die", "Hitface", "Hitbody", "attack", "run", "walk"};
    for (int i = 0; i < kParameterCount; ++i) parameter_ids[i] = a->parameter_id(names[i]);
  }
}

engine::Animator* enemycontroller::animator() const { return anime.get(); }

void enemycontroller::update() {
  engine::Animator* animator = anime.get();
  auto set = [this, animator](Parameter p, bool value) {
    if (animator != nullptr) animator->set_bool(parameter_ids[p], value);
  };
  if (die) {
    // `die` stays up until the object goes, so without this latch the kill would be counted again
    // in every frame.
    if (death != 0) return;
    set(kDie, true);
    // The body stays in the scene for 2 more seconds and must neither hunt nor walk in that time.
    if (auto* hunt = object().get<enemyAttack>()) hunt->set_enabled(false);
    if (auto* agent = object().get<engine::NavAgent>()) agent->set_enabled(false);
    if (auto* marker = object().get<minimap::Marker>()) marker->remove();
    invoke(&enemycontroller::Destroythis, 2.0);
    if (Cleared* counter = scene().find_first<Cleared>()) {
      counter->count += 1;
      game::trace::event(engine(), "creature_killed", {game::trace::number("count", counter->count)});
    }
    death = 1;
    ++game::signals::feedback::kills;
    return;
  }
  if (hitFace) {
    // A further hit during the 1.3 s neither restarts nor prolongs the reaction.
    if (Damaage != 0) return;
    set(kHitface, true);
    set(kAttack, false);
    invoke(&enemycontroller::STOP, 1.3);
    Damaage = 1;
    return;
  }
  set(kHitface, false);
  if (HitBody) {
    if (Damaage != 0) return;
    set(kHitbody, true);
    set(kAttack, false);
    set(kRun, false);
    invoke(&enemycontroller::STOP, 1.5);
    Damaage = 1;
    return;
  }
  set(kHitbody, false);
  set(kAttack, attack);
  if (attack) {
    invoke(&enemycontroller::Damage, 0.15);  // a new call in every attacking frame
    return;
  }
  set(kRun, run);
  if (run) {
    set(kWalk, false);
    return;
  }
  set(kWalk, walk);
  if (walk) set(kRun, false);
}

// Clears both flags together with the latch; a flag left up would start its reaction again in the
// next update().
void enemycontroller::STOP() {
  Damaage = 0;
  hitFace = false;
  HitBody = false;
}

void enemycontroller::Destroythis() { scene().destroy(object()); }

void enemycontroller::Damage() { GamEPlaY::damgescrn = true; }
