#include "game/onCollisionScript.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/jumpScript.hpp"

namespace {

// The walkable layer: the floor and the "Dirt" and "Metal" patches and crates laid on it.
// They keep their own tags because a bullet's impact effect is chosen by the struck tag.
bool walkable(const engine::Object& o) { return o.has_tag("floor") || o.has_tag("Dirt") || o.has_tag("Metal"); }

// The body rests on the surface: it faces up under the body (slopes up to 60 degrees), so
// that brushing the side of a crate in the air gives no jump.
bool stands_on(const engine::Collision& c) {
  for (const engine::ContactPoint& p : c.contacts) {
    if (p.normal.y >= 0.5f) return true;
  }
  return false;
}

}  // namespace

void onCollisionScript::set_grounded(bool grounded) {
  if (jumpScript* body = body_.get(scene())) body->_isGrounded = grounded;
}

void onCollisionScript::on_contact_begin(const engine::Collision& c) {
  if (walkable(c.object()) && stands_on(c)) set_grounded(true);
}

void onCollisionScript::on_contact_stay(const engine::Collision& c) {
  if (walkable(c.object()) && stands_on(c)) set_grounded(true);
}

void onCollisionScript::on_contact_end(const engine::Collision& c) {
  if (walkable(c.object())) set_grounded(false);
}
