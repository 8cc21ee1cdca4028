#include "game/BulletScript.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/EnemyPower.hpp"
#include "game/GamEPlaY.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "game/signals.hpp"
#include "packages/props.hpp"

// The weapon shown in the shop comes through the shared signals, not through the menu.
using menucode = game::signals::menucode;

void BulletScript::start() {
  gunIndex = menucode::Weapon_num;
  start_sequence(DestroyAfter());
}

engine::Sequence BulletScript::DestroyAfter() {
  co_await engine::wait_seconds(destroyAfter);
  remove_self();
}

engine::Sequence BulletScript::DestroyTimer() {
  co_await engine::wait_seconds(engine().random().range_float(minDestroyTime, maxDestroyTime));
  remove_self();
}

void BulletScript::remove_self() { scene().destroy(object()); }

void BulletScript::spawn_effect(const std::vector<engine::Template>& list, const engine::Collision& collision) {
  if (list.empty()) return;
  const int pick = engine().random().range_int(0, static_cast<int>(list.size()));
  const glm::vec3 normal = collision.contacts.empty() ? -object().forward() : collision.contacts.front().normal;
  // At the bullet, turned along the first contact's normal, not at the contact point.
  scene().instantiate(list[static_cast<std::size_t>(pick)], object().position(), engine::look_rotation(normal));
}

void BulletScript::on_contact_begin(const engine::Collision& collision) {
  if (destroyOnImpact) {
    remove_self();
  } else {
    start_sequence(DestroyTimer());
  }
  engine::Object& zone = collision.object();
  // The damage figure comes from the scene's first creature health component.
  auto damage_source = [this] {
    const EnemyPower* any = scene().find_first<EnemyPower>();
    return any != nullptr ? any->bullet_power : 0.0f;
  };
  if (zone.has_tag("Headshot")) {
    if (auto* ec = zone.get_in_parent<enemycontroller>()) ec->hitFace = true;
    GamEPlaY::headshot = true;
    ++game::signals::feedback::hits;
    ++game::signals::feedback::headshots;
    if (auto* hunt = zone.get_in_parent<enemyAttack>()) hunt->bullet = true;
    if (auto* health = zone.get_in_parent<EnemyPower>()) health->enemyPowerFunction(damage_source());
    spawn_effect(bloodImpactTemplates, collision);
    remove_self();
    return;
  }
  if (zone.has_tag("footshot") || zone.has_tag("Bodyshot") || zone.has_tag("armshot")) {
    if (gunIndex >= 0 && gunIndex <= 10) {
      if (auto* health = zone.get_in_parent<EnemyPower>()) health->enemyPowerFunction(damage_source());
    }
    if (auto* ec = zone.get_in_parent<enemycontroller>()) ec->HitBody = true;
    ++game::signals::feedback::hits;
    if (auto* hunt = zone.get_in_parent<enemyAttack>()) hunt->bullet = true;
    spawn_effect(bloodImpactTemplates, collision);
    remove_self();
    return;
  }
  // Surfaces and props: the object of the struck collider's body, or its own.
  engine::Object& struck = collision.body != nullptr ? collision.body->object() : zone;
  if (struck.has_tag("Metal")) {
    spawn_effect(metalImpactTemplates, collision);
    remove_self();
  }
  if (struck.has_tag("Dirt")) {
    spawn_effect(dirtImpactTemplates, collision);
    remove_self();
  }
  if (struck.has_tag("floor")) {
    spawn_effect(concreteImpactTemplates, collision);
    remove_self();
  }
  if (struck.has_tag("Target")) {
    if (auto* target = struck.get<props::ShootingTarget>()) target->isHit = true;
    remove_self();
  }
  if (struck.has_tag("ExplosiveBarrel")) {
    if (auto* barrel = struck.get<props::ExplosiveBarrel>()) barrel->explode = true;
    remove_self();
  }
  if (struck.has_tag("GasTank")) {
    if (auto* tank = struck.get<props::GasTank>()) tank->isHit = true;
    remove_self();
  }
}
