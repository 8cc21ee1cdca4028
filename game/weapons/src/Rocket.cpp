#include "game/Rocket.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/particles.hpp"
#include "game/signals.hpp"

void Rocket::start() {
  blast.gun_index = game::signals::menucode::Weapon_num;
  if (auto* body = object().get<engine::RigidBody>()) body->set_velocity(object().forward() * speed);
}

void Rocket::update() {
  if (exploded_) return;
  if (engine::ParticleSystem* smoke = trail.get()) smoke->emit(trailPerFrame);
  age_ += static_cast<float>(engine().clock().delta_seconds());
  if (age_ >= lifetime) explode();
}

void Rocket::on_contact_begin(const engine::Collision&) { explode(); }

void Rocket::explode() {
  if (exploded_) return;
  exploded_ = true;
  // A little short of the surface, so that the cover rays start in the open.
  const glm::vec3 at = object().position() - object().forward() * 0.15f;
  if (explosionTemplate) scene().instantiate(explosionTemplate, at, glm::quat(1, 0, 0, 0));
  // A rocket that hurt any creature is one shot that struck, for the hit marker and the
  // level's accuracy, however many it hurt.
  if (game::blast_at(scene(), at, blast) > 0) ++game::signals::feedback::hits;
  scene().destroy(object());
}
