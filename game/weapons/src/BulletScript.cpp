#include "game/BulletScript.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/hits.hpp"
#include "game/signals.hpp"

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
  if (game::hit_creature(zone, gunIndex)) {
    // The crosshair's hit markers and the level's stats count the bullets that struck.
    ++game::signals::feedback::hits;
    if (zone.has_tag("Headshot")) ++game::signals::feedback::headshots;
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
  if (game::hit_prop(struck)) remove_self();
}
