#include "game/BlastShove.hpp"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/HitFlinch.hpp"
#include "game/enemycontroller.hpp"

namespace {

// Away from `from` along the ground; straight back (the creature's -Z) when it stands on it.
glm::vec3 away_from(const engine::Object& o, glm::vec3 from) {
  glm::vec3 d = o.position() - from;
  d.y = 0.0f;
  if (glm::length(d) < 1e-3f) d = -o.forward();
  d.y = 0.0f;
  return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, 0, -1);
}

}  // namespace

void BlastShove::start() {
  anim_ = engine::handle_to(object().get<engine::Animator>());
  controller_ = engine::handle_to(object().get<enemycontroller>());
}

void BlastShove::shove(glm::vec3 from, float strength) {
  if (flying_) return;
  pending_ = true;
  from_ = from;
  strength_ = std::max(strength_, std::clamp(strength, 0.0f, 1.0f));
}

void BlastShove::update() {
  if (pending_) {
    pending_ = false;
    const enemycontroller* c = controller_.get();
    if (c != nullptr && c->die) {
      begin_throw();
    } else {
      stagger();
    }
    strength_ = 0.0f;
  }
  if (!flying_) return;
  age_ += static_cast<float>(engine().clock().delta_seconds());
  const float t = std::min(1.0f, age_ / throwSeconds);
  // Fast off the ground, slowing as it lands: the arc of a thrown body.
  const float along = 1.0f - (1.0f - t) * (1.0f - t);
  glm::vec3 at = start_ + (end_ - start_) * along;
  at.y += 4.0f * height_ * t * (1.0f - t);
  object().set_position(at);
  if (t >= 1.0f) flying_ = false;
}

void BlastShove::begin_throw() {
  const glm::vec3 dir = away_from(object(), from_);
  float reach = throwDistance * (0.35f + 0.65f * strength_);
  // No farther than the first thing behind it (a wall, the player, another creature), with a
  // body's width to spare: a thrown body shoves nothing out of its way.
  const glm::vec3 chest = object().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  const engine::PhysicsWorld& world = engine::PhysicsWorld::in(scene());
  glm::vec3 ray_from = chest;
  float left = reach + 0.5f;
  for (int tries = 0; tries < 6 && left > 0.0f; ++tries) {
    const auto hit = world.ray_cast(ray_from, dir, left);
    if (!hit) break;
    const float got = glm::length(hit->point - ray_from);
    const engine::RigidBody* own = object().get<engine::RigidBody>();
    if (hit->body == nullptr || hit->body != own) {
      reach = std::max(0.0f, std::min(reach, glm::length(hit->point - chest) - 0.5f));
      break;
    }
    ray_from = hit->point + dir * 0.05f;
    left -= got + 0.05f;
  }
  start_ = object().position();
  end_ = start_ + dir * reach;
  height_ = throwHeight * (0.4f + 0.6f * strength_);
  age_ = 0.0f;
  flying_ = reach > 0.05f;
  if (engine::Animator* a = anim_.get()) {  // thrown backwards off its feet
    const glm::vec3 local = glm::inverse(object().rotation()) * dir;
    a->play_overlay(HitFlinch::kBack, -local.z * staggerWeight);
    a->play_overlay(HitFlinch::kSide, local.x * staggerWeight);
  }
}

void BlastShove::stagger() {
  engine::Animator* a = anim_.get();
  if (a == nullptr) return;
  const glm::vec3 local = glm::inverse(object().rotation()) * away_from(object(), from_);
  const float w = staggerWeight * (0.5f + 0.5f * strength_);
  a->play_overlay(HitFlinch::kBack, -local.z * w);
  a->play_overlay(HitFlinch::kSide, local.x * w);
}
