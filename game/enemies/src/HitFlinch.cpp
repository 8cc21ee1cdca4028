/*
 * Watches the fill of the creature's power bar from frame to frame and plays a directional flinch
 * whenever it drops. start() keeps handles to the sibling components and the first fill; update()
 * detects the drop, and flinch() turns the shooter's position into two overlay weights.
 */
#include "game/HitFlinch.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/EnemyPower.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"

void HitFlinch::start() {
  anim_ = engine::handle_to(object().get<engine::Animator>());
  health_ = engine::handle_to(object().get<EnemyPower>());
  controller_ = engine::handle_to(object().get<enemycontroller>());
  hunt_ = engine::handle_to(object().get<enemyAttack>());
  if (const EnemyPower* h = health_.get(); h != nullptr && h->powerBar) last_fill_ = h->powerBar->fill_amount();
}

void HitFlinch::update() {
  const EnemyPower* health = health_.get();
  const engine::Image* bar = health != nullptr ? health->powerBar.get() : nullptr;
  if (bar == nullptr) return;
  const enemycontroller* c = controller_.get();
  if (c != nullptr && c->die) {
    set_enabled(false);  // nothing more to flinch at
    return;
  }
  const float fill = bar->fill_amount();
  // A refill plays nothing, nor does a drop that empties the bar. A fall from 0.8 to 0.6 flinches
  // once, however many hits made it up.
  if (fill < last_fill_ && fill > 0.0f) flinch();
  last_fill_ = fill;
}

void HitFlinch::flinch() {
  engine::Animator* anim = anim_.get();
  if (anim == nullptr) return;
  // Away from the shooter, in the creature's own frame (it faces +Z); straight back when the
  // shooter is not known or stands where the creature does.
  glm::vec2 away(0.0f, -1.0f);
  const enemyAttack* hunt = hunt_.get();
  if (const engine::Object* shooter = hunt != nullptr ? hunt->player.get() : nullptr) {
    const glm::vec3 local = glm::inverse(object().rotation()) * (object().position() - shooter->position());
    const glm::vec2 flat(local.x, local.z);
    if (glm::length(flat) > 1e-3f) away = glm::normalize(flat);
  }
  // With the shooter straight ahead, away is (0, -1), so kBack gets 1 and kSide 0; from behind,
  // kBack gets -1.
  anim->play_overlay(kBack, -away.y);
  anim->play_overlay(kSide, away.x);
}
