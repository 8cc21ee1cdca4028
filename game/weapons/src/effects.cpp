/*
 * Runs short-lived weapon effects as components that count the frame's delta in age_. Most of them
 * ask the scene to destroy their object once lifetime is reached; a Grenade instead waits for its
 * fuse, then passes damage to game::blast_at and its burst to props::burst_now. An Explosion fires
 * its particles in start(), where it also leaves a Scorch and kicks a CameraShake, and update()
 * then drives the smoke column and the light.
 */
#include "game/effects.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"

#include <algorithm>

#include <glm/geometric.hpp>
#include "game/hits.hpp"
#include "game/signals.hpp"
#include "packages/props.hpp"

namespace {
float frame_seconds(const engine::Component& c) { return static_cast<float>(c.engine().clock().delta_seconds()); }
}  // namespace

void ImpactEffect::start() {
  if (auto* p = object().get<engine::ParticleSystem>()) p->emit(particles);
  if (auto* s = object().get<engine::AudioSource>(); s != nullptr && sound) s->play_one_shot(sound, 1.0f);
}

void ImpactEffect::update() {
  age_ += frame_seconds(*this);
  if (age_ >= lifetime) scene().destroy(object());
}

void Casing::start() {
  if (auto* body = object().get<engine::RigidBody>()) {
    body->set_velocity(object().right() * 2.2f + object().up() * 1.6f);
    body->set_angular_velocity({6.0f, 3.0f, 9.0f});
  }
}

void Casing::update() {
  age_ += frame_seconds(*this);
  if (age_ >= lifetime) scene().destroy(object());
}

void Grenade::start() {
  if (auto* body = object().get<engine::RigidBody>()) {
    // The 3.0 is added along the world's up axis, whatever the aim: a level throw at speed 10
    // leaves at 10 forward and 3 up.
    body->set_velocity(object().forward() * throw_speed + glm::vec3(0, 3.0f, 0));
  }
}

// Weapon_num is read when the fuse runs out, not at the throw, and hit_creature uses it to decide
// whether body zones take damage. The centre is raised because blast_at casts its cover rays from
// there.
void Grenade::update() {
  age_ += frame_seconds(*this);
  if (age_ < fuse) return;
  props::Burst burst;
  burst.sound = engine::synth::explosion();
  burst.volume = blastVolume;
  // The grenade's blast: the same as a rocket's, a little smaller.
  game::blast_at(scene(), object().position() + glm::vec3(0, 0.2f, 0),
                 {.radius = 4.0f, .gun_index = game::signals::menucode::Weapon_num});
  props::burst_now(*this, burst);
}

void Explosion::start() {
  // The fireball on the object itself, the first puff of smoke on its child "Smoke".
  if (auto* fire = object().get<engine::ParticleSystem>()) fire->emit(50);
  if (engine::Object* puff = object().find_child("Smoke")) {
    if (auto* smoke = puff->get<engine::ParticleSystem>()) smoke->emit(30);
  }
  if (engine::ParticleSystem* c = core.get()) c->emit(8);
  if (engine::ParticleSystem* d = debris.get()) d->emit(28);
  if (auto* s = object().get<engine::AudioSource>()) s->play();
  // The scorch: where the blast meets the ground below it, if it is near.
  if (scorchRadius > 0.0f) {
    const engine::PhysicsWorld& world = engine::PhysicsWorld::in(scene());
    const glm::vec3 from = object().position() + glm::vec3(0.0f, 0.3f, 0.0f);
    // The ray starts 0.3 up, so its 2.5 reach ends 2.2 below the object. A hit with a body leaves
    // no mark, as the mark would not follow that body when it moved.
    const auto ground = world.ray_cast(from, {0.0f, -1.0f, 0.0f}, 2.5f);
    if (ground && ground->body == nullptr) {
      engine::Object& mark = scene().create_object("Scorch");
      mark.set_position(ground->point + glm::vec3(0.0f, 0.015f, 0.0f));
      mark.set_local_scale({2.0f * scorchRadius, 0.01f, 2.0f * scorchRadius});
      mark.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.05f, 0.04f, 0.035f, 0.85f}));
      mark.add<Scorch>().lifetime = scorchSeconds;
    }
  }
  // The player feels it when near: the main camera shakes, less with distance.
  for (engine::Camera* camera : scene().find_all<engine::Camera>()) {
    if (!camera->main) continue;
    const float d = glm::length(camera->object().position() - object().position());
    if (d > shakeRange) continue;
    engine::Object& eye = camera->object();
    CameraShake* shake = eye.get<CameraShake>();
    if (shake == nullptr) shake = &eye.add<CameraShake>();
    shake->kick(0.12f * (1.0f - d / shakeRange));
  }
}

void Explosion::update() {
  age_ += frame_seconds(*this);
  // The column rises for a while after the blast, thinning out toward its end.
  if (engine::ParticleSystem* c = column.get(); c != nullptr && age_ < columnSeconds) {
    // Carries the fraction of a particle over to later frames, since emit takes whole numbers. At
    // 30 per second, halfway through the column, a 0.02 s frame adds 0.3: the fourth such frame
    // reaches about 1.2, emits 1 and keeps 0.2.
    column_owed_ += columnPerSecond * (1.0f - age_ / columnSeconds) * frame_seconds(*this);
    const int n = static_cast<int>(column_owed_);
    if (n > 0) {
      c->emit(n);
      column_owed_ -= static_cast<float>(n);
    }
  }
  if (auto* light = object().get<engine::Light>()) {
    light->intensity = flashIntensity * std::max(0.0f, 1.0f - age_ / flashSeconds);
  }
  if (age_ >= lifetime) scene().destroy(object());
}

void Scorch::update() {
  age_ += frame_seconds(*this);
  // The mark's material is its own (made with it): fading it touches no other.
  if (auto* r = object().get<engine::MeshRenderer>(); r != nullptr && r->material) {
    // Holds the starting alpha of 0.85 for two thirds of the lifetime, then fades. With a lifetime
    // of 9, alpha is still 0.85 at 6 s, 0.425 at 7.5 s and 0 at 9 s.
    r->material->color.a = 0.85f * std::clamp((lifetime - age_) / (lifetime / 3.0f), 0.0f, 1.0f);
  }
  if (age_ >= lifetime) scene().destroy(object());
}

void CameraShake::start() { rest_ = object().local_position(); }

void CameraShake::kick(float amount, float seconds) {
  // Compares the new kick with what is left of the old one, so a weak kick never cuts a strong
  // shake short; this must run before left_ and seconds_ are overwritten. Pass seconds above zero,
  // as it becomes a divisor.
  amount_ = std::max(amount_ * (left_ / seconds_), amount);
  left_ = seconds_ = seconds;
}

void CameraShake::late_update() {
  if (left_ <= 0.0f) return;
  left_ = std::max(0.0f, left_ - frame_seconds(*this));
  const float a = amount_ * (left_ / seconds_);
  engine::Random& r = random_;
  // Offsets from rest_, not from the current position, so the jitter cannot add up. The last step
  // has a = 0 and puts the object back exactly at rest_.
  object().set_local_position(rest_ + glm::vec3(r.range_float(-a, a), r.range_float(-a, a), 0.0f));
}
