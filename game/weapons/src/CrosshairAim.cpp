#include "game/CrosshairAim.hpp"

#include <glm/geometric.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/BulletScript.hpp"
#include "game/effects.hpp"

namespace {

const engine::Object& root_of(const engine::Object& o) {
  const engine::Object* at = &o;
  while (at->parent() != nullptr) at = at->parent();
  return *at;
}

// The player's own colliders and the things his weapons spawn do not stop the crosshair.
bool looked_through(const engine::Object& hit, const engine::Object& player) {
  return &root_of(hit) == &player || hit.get_in_parent<BulletScript>() != nullptr ||
         hit.get_in_parent<Casing>() != nullptr || hit.get_in_parent<Grenade>() != nullptr;
}

}  // namespace

void CrosshairAim::update() {
  const engine::Object* from = eye.get();
  engine::Object* point = spawnPoint.get();
  if (from == nullptr || point == nullptr) return;
  const glm::vec3 origin = from->position();
  const glm::vec3 forward = from->forward();
  const engine::Object& player = root_of(*from);
  aimed_ = origin + forward * farDistance;
  // A few passes at most: past the player's own capsule and a bullet in flight.
  constexpr float kStepPast = 0.01f;
  float travelled = 0.0f;
  const auto& physics = engine::PhysicsWorld::in(scene());
  for (int pass = 0; pass < 4 && travelled < farDistance; ++pass) {
    const auto hit = physics.ray_cast(origin + forward * travelled, forward, farDistance - travelled);
    if (!hit) break;
    if (!looked_through(hit->object(), player)) {
      aimed_ = hit->point;
      break;
    }
    travelled += hit->distance + kStepPast;
  }
  // A point at or behind the muzzle (a wall against the face) gives no sensible turn: then the
  // shot leaves parallel to the view.
  const glm::vec3 to = aimed_ - point->position();
  const bool ahead = glm::dot(to, forward) > 0.05f;
  point->set_rotation(engine::look_rotation(ahead ? glm::normalize(to) : forward, from->up()));
}
