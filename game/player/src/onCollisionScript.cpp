#include "game/onCollisionScript.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/jumpScript.hpp"

namespace {

void set_grounded(engine::Scene& scene, bool grounded) {
  if (jumpScript* body = scene.find_first<jumpScript>()) body->_isGrounded = grounded;
}

}  // namespace

void onCollisionScript::on_contact_begin(const engine::Collision& c) {
  if (c.object().has_tag("floor")) set_grounded(scene(), true);
}

void onCollisionScript::on_contact_stay(const engine::Collision& c) {
  if (c.object().has_tag("floor")) set_grounded(scene(), true);
}

void onCollisionScript::on_contact_end(const engine::Collision& c) {
  if (c.object().has_tag("floor")) set_grounded(scene(), false);
}
