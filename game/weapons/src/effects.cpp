#include "game/effects.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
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
    body->set_velocity(object().forward() * throw_speed + glm::vec3(0, 3.0f, 0));
  }
}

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
  // Fire on the object itself, smoke on its children.
  if (auto* fire = object().get<engine::ParticleSystem>()) fire->emit(50);
  for (std::size_t i = 0; i < object().child_count(); ++i) {
    if (auto* smoke = object().child(i).get<engine::ParticleSystem>()) smoke->emit(30);
  }
  if (auto* s = object().get<engine::AudioSource>()) s->play();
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
  if (auto* light = object().get<engine::Light>()) {
    light->intensity = flashIntensity * std::max(0.0f, 1.0f - age_ / flashSeconds);
  }
  if (age_ >= lifetime) scene().destroy(object());
}

void CameraShake::start() { rest_ = object().local_position(); }

void CameraShake::kick(float amount, float seconds) {
  amount_ = std::max(amount_ * (left_ / seconds_), amount);
  left_ = seconds_ = seconds;
}

void CameraShake::late_update() {
  if (left_ <= 0.0f) return;
  left_ = std::max(0.0f, left_ - frame_seconds(*this));
  const float a = amount_ * (left_ / seconds_);
  engine::Random& r = random_;
  object().set_local_position(rest_ + glm::vec3(r.range_float(-a, a), r.range_float(-a, a), 0.0f));
}
