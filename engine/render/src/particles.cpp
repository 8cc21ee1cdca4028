/*
 * Keeps a pool of particles that emit() fills and late_update() moves, ages and removes. Each
 * system also enters itself as a raw pointer in its scene's RenderWorld, so the pointer has to
 * leave that list when the object is destroyed or changes scene.
 */
#include "engine/render/particles.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

void ParticleSystem::awake() { RenderWorld::in(scene()).particle_systems.push_back(this); }

void ParticleSystem::on_destroy() { std::erase(RenderWorld::in(scene()).particle_systems, this); }

void ParticleSystem::on_scene_handover(Scene& previous) {
  // scene() is already the new scene here, so the old entry can only be reached through
  // `previous`, which may have no RenderWorld.
  if (RenderWorld* old = previous.system<RenderWorld>()) std::erase(old->particle_systems, this);
  RenderWorld::in(scene()).particle_systems.push_back(this);
}

void ParticleSystem::emit(int count) {
  const glm::vec3 origin = object().position();
  const glm::vec3 forward = object().forward();
  const glm::vec3 right = object().right();
  const glm::vec3 up = object().up();
  // A burst is cut short without notice once max_particles are alive.
  for (int i = 0; i < count && particles_.size() < max_particles; ++i) {
    // One draw a statement, so that every compiler draws them in the same order.
    const float lift = random_.range_float(-spread, spread);
    const float swerve = random_.range_float(-spread, spread);
    glm::vec3 dir = forward + right * swerve + up * lift;
    dir = glm::normalize(dir);
    Particle p;
    p.position = origin;
    p.velocity = dir * speed * (1.0f + random_.range_float(-speed_jitter, speed_jitter));
    // The floor keeps a lifetime above zero even when the jitter is 1 or more.
    p.lifetime = std::max(0.01f, lifetime * (1.0f + random_.range_float(-lifetime_jitter, lifetime_jitter)));
    particles_.push_back(p);
  }
}

void ParticleSystem::late_update() {
  const auto dt = static_cast<float>(engine().clock().delta_seconds());
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts in the move.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
