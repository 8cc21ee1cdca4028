#pragma once
// What the physics step tells components: contacts between colliders and trigger overlaps.
//
// Events are read from the world after each physics step and delivered then, never from
// inside Bullet's own callbacks, so a handler may move bodies, add impulses or destroy
// objects (removal waits for the end of the frame). A pair's events go to the components of
// each collider's object and, when that differs, of the object of the collider's body.
// Once a handler asks for the removal of either side, that pair delivers nothing more, and
// the removed side has no further events, not even an end.
//
// A contact names the collider that was really struck: on a body of several colliders, the
// one Bullet's narrow phase or the sweep of a continuous body met, never a guess.

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
  glm::vec3 point{0.0f};    // on the other collider's surface [Units: world]
  glm::vec3 normal{0.0f};   // out of the other collider, towards the receiver (unit length)
  float separation = 0.0f;  // negative while the two overlap
};

struct Collision {
  Collider* collider = nullptr;        // the other collider (the struck one, seen from a bullet)
  RigidBody* body = nullptr;           // the other collider's body, or nullptr for static geometry
  Collider* own_collider = nullptr;    // the receiver's collider in this pair
  std::vector<ContactPoint> contacts;  // at least one for begin and stay; may be empty for end
  Object& object() const;              // the other collider's object
};

// Components that want physics events derive from this as well as from Component.
class ContactListener {
 public:
  virtual ~ContactListener() = default;
  // The pair touches in this step and did not in the last.
  virtual void on_contact_begin(const Collision&) {}
  // The pair touched in the last step and still does: once per step.
  virtual void on_contact_stay(const Collision&) {}
  // The pair touched in the last step and does not now.
  virtual void on_contact_end(const Collision&) {}
  // The same for trigger colliders; `other` is the collider inside (or leaving) the trigger,
  // or the trigger, seen from the collider inside it.
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
};

}  // namespace engine
