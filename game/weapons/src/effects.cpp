#include "game/effects.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/particles.hpp"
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
    body->set_velocity(object().forward() * throw_speed + glm::vec3(0, 3.0f, 0));
  }
}

void Grenade::update() {
  age_ += frame_seconds(*this);
  if (age_ < fuse) return;
  props::Burst burst;
  burst.sound = engine::synth::explosion();
  props::burst_now(*this, burst);
}
