/*
 * Turns bullet and blast hits into flags and damage on creatures, props and the player.
 * hit_creature and hit_prop judge one object by its tags; blast_at gathers what lies in a sphere,
 * picks one zone per creature, tests for cover and then feeds the same two functions. Damage
 * travels as the value left out of 100, so a higher number hurts less. Some results go to state
 * shared by the whole game, such as GamEPlaY::headshot.
 */
#include "game/hits.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/widgets.hpp"
#include "game/BlastShove.hpp"
#include "game/EnemyPower.hpp"
#include "game/GamEPlaY.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "game/signals.hpp"
#include "packages/props.hpp"

namespace game {
namespace {

// Covers the torso as well as arms and feet: any creature zone but the head. The tags differ in
// letter case and must match as written.
bool is_limb(const engine::Object& zone) {
  return zone.has_tag("footshot") || zone.has_tag("Bodyshot") || zone.has_tag("armshot");
}

// The damage figure comes from the scene's first creature health component.
float damage_source(const engine::Scene& scene) {
  const EnemyPower* any = scene.find_first<EnemyPower>();
  return any != nullptr ? any->bullet_power : 0.0f;
}

// The value that takes `share` of one bullet's damage off a bar (the function takes 100 - it).
float scaled(float source, float share) { return share == 1.0f ? source : 100.0f - (100.0f - source) * share; }

// A collider attached to a body stands for the body's object, which is where blast_at looks for
// the prop and player tags.
engine::Object& struck_object(const engine::Collider& c) {
  return c.attached_body() != nullptr ? c.attached_body()->object() : c.object();
}

// One is the other or holds it, at any depth.
bool related(const engine::Object& a, const engine::Object& b) {
  for (const engine::Object* o = &a; o != nullptr; o = o->parent()) {
    if (o == &b) return true;
  }
  for (const engine::Object* o = &b; o != nullptr; o = o->parent()) {
    if (o == &a) return true;
  }
  return false;
}

// Nothing but creatures, props and the player between the two points: walls and the ground
// give cover. The ray looks past movable bodies, a few at most.
bool in_the_open(const engine::PhysicsWorld& world, glm::vec3 from, const engine::Object& target) {
  const glm::vec3 to = target.position();
  for (int tries = 0; tries < 6; ++tries) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length < 0.05f) return true;
    const auto hit = world.ray_cast(from, d, length);
    if (!hit) return true;
    engine::Object& met = hit->object();
    if (related(met, target)) return true;
    if (hit->body == nullptr) return false;  // level geometry
    // Restarts 0.05 past the hit so the next cast does not meet the same surface point. This can
    // overshoot the target slightly: a hit 0.02 short of it restarts 0.03 beyond, which the 0.05
    // length test above then accepts as reached.
    from = hit->point + d / length * 0.05f;
  }
  // Six movable bodies in a row without level geometry count as open.
  return true;
}

}  // namespace

// Returns whether the zone's tag marks a creature, even if no health component was found. Head
// zones take damage for any gun_index; other zones need 0 to 10, yet still raise their hit flags
// outside that range.
bool hit_creature(engine::Object& zone, int gun_index, float share) {
  engine::Scene& scene = zone.scene();
  if (zone.has_tag("Headshot")) {
    if (auto* ec = zone.get_in_parent<enemycontroller>()) ec->hitFace = true;
    GamEPlaY::headshot = true;
    if (auto* hunt = zone.get_in_parent<enemyAttack>()) hunt->bullet = true;
    if (auto* health = zone.get_in_parent<EnemyPower>()) health->enemyPowerFunction(scaled(damage_source(scene), share));
    return true;
  }
  if (is_limb(zone)) {
    if (gun_index >= 0 && gun_index <= 10) {
      if (auto* health = zone.get_in_parent<EnemyPower>()) health->enemyPowerFunction(scaled(damage_source(scene), share));
    }
    if (auto* ec = zone.get_in_parent<enemycontroller>()) ec->HitBody = true;
    if (auto* hunt = zone.get_in_parent<enemyAttack>()) hunt->bullet = true;
    return true;
  }
  return false;
}

// Only raises flags on the prop, so a barrel caught in a blast does not start another blast from
// inside blast_at. The result follows the tag, even when the matching component is absent.
bool hit_prop(engine::Object& struck) {
  bool hit = false;
  if (struck.has_tag("Target")) {
    if (auto* target = struck.get<props::ShootingTarget>()) target->isHit = true;
    hit = true;
  }
  if (struck.has_tag("ExplosiveBarrel")) {
    if (auto* barrel = struck.get<props::ExplosiveBarrel>()) barrel->explode = true;
    hit = true;
  }
  if (struck.has_tag("GasTank")) {
    if (auto* tank = struck.get<props::GasTank>()) tank->isHit = true;
    hit = true;
  }
  return hit;
}

int blast_at(engine::Scene& scene, const glm::vec3& center, const Blast& blast) {
  const engine::PhysicsWorld& world = engine::PhysicsWorld::in(scene);
  // Per creature, the zone nearest the centre; a body zone before the head, so that a blast
  // raises no headshot banner unless the head alone is in reach.
  struct Nearest {
    const EnemyPower* owner = nullptr;
    engine::Object* zone = nullptr;
    float distance = 0.0f;
  };
  std::vector<Nearest> creatures;  // in the order the query found them: the same every run
  std::vector<engine::Object*> props_hit;
  engine::Object* player = nullptr;
  for (engine::Collider* c : world.overlap_sphere(center, blast.radius, ~0u, true)) {
    engine::Object& zone = c->object();
    if (zone.has_tag("Headshot") || is_limb(zone)) {
      const EnemyPower* owner = zone.get_in_parent<EnemyPower>();
      if (owner == nullptr) continue;
      const float d = glm::length(zone.position() - center);
      auto it = std::find_if(creatures.begin(), creatures.end(), [owner](const Nearest& n) { return n.owner == owner; });
      if (it == creatures.end()) {
        creatures.push_back({owner, &zone, d});
        continue;
      }
      const bool head = zone.has_tag("Headshot");
      const bool had_head = it->zone->has_tag("Headshot");
      // A body zone replaces a head at any distance; between two of a kind the nearer wins. Head
      // at 1.0, then arm at 2.5, then foot at 2.0 ends with the foot. One entry per owner means
      // one hit per creature.
      if ((had_head && !head) || (had_head == head && d < it->distance)) *it = {owner, &zone, d};
      continue;
    }
    engine::Object& struck = struck_object(*c);
    // A prop with several colliders may be listed more than once, which is harmless because
    // hit_prop just sets flags to true.
    if (struck.has_tag("ExplosiveBarrel") || struck.has_tag("GasTank")) props_hit.push_back(&struck);
    if (struck.has_tag("Player")) player = &struck;
  }
  int hit = 0;
  for (const Nearest& n : creatures) {
    if (!in_the_open(world, center, *n.zone)) continue;
    // The clamp matters because a collider can reach into the sphere while its object's position
    // lies outside: 5 away at radius 4 would give 1.25.
    const float t = std::clamp(n.distance / blast.radius, 0.0f, 1.0f);
    // The share runs from 1 at the centre to edge_share at the rim. With edge_share 0.25 and t =
    // 0.5 it is 0.625; a bullet_power of 80 then becomes 100 - 20 * 0.625 = 87.5, taking 12.5
    // instead of 20.
    hit_creature(*n.zone, blast.gun_index, 1.0f + (blast.edge_share - 1.0f) * t);
    if (auto* body = n.zone->get_in_parent<BlastShove>()) body->shove(center, 1.0f - t);
    ++hit;
  }
  for (engine::Object* prop : props_hit) {
    if (in_the_open(world, center, *prop)) hit_prop(*prop);
  }
  // The ray test comes last, so it is cast only when the cheaper conditions hold.
  if (player != nullptr && blast.player_share > 0.0f && !signals::jumpScript::die && in_the_open(world, center, *player)) {
    if (GamEPlaY* flow = scene.find_first<GamEPlaY>()) {
      const float t = std::clamp(glm::length(player->position() - center) / blast.radius, 0.0f, 1.0f);
      // Unlike creatures, the player loses nothing at the rim: 1 away at radius 4 costs 75% of
      // kCreatureBite * player_share.
      flow->change_power(-GamEPlaY::kCreatureBite * blast.player_share * (1.0f - t));
    }
  }
  return hit;
}

}  // namespace game
