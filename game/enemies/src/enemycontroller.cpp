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

void enemycontroller::start() { anime = engine::handle_to(object().get<engine::Animator>()); }

engine::Animator* enemycontroller::animator() const { return anime.get(); }

void enemycontroller::update() {
  auto set = [this](const char* name, bool value) {
    if (anime) anime->set_bool(name, value);
  };
  if (die) {
    if (death != 0) return;
    set("die", true);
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
    if (Damaage != 0) return;
    set("Hitface", true);
    set("attack", false);
    invoke(&enemycontroller::STOP, 1.3);
    Damaage = 1;
    return;
  }
  set("Hitface", false);
  if (HitBody) {
    if (Damaage != 0) return;
    set("Hitbody", true);
    set("attack", false);
    set("run", false);
    invoke(&enemycontroller::STOP, 1.5);
    Damaage = 1;
    return;
  }
  set("Hitbody", false);
  set("attack", attack);
  if (attack) {
    invoke(&enemycontroller::Damage, 0.15);  // a new call in every attacking frame
    return;
  }
  set("run", run);
  if (run) {
    set("walk", false);
    return;
  }
  set("walk", walk);
  if (walk) set("run", false);
}

void enemycontroller::STOP() {
  Damaage = 0;
  hitFace = false;
  HitBody = false;
}

void enemycontroller::Destroythis() { scene().destroy(object()); }

void enemycontroller::Damage() { GamEPlaY::damgescrn = true; }
