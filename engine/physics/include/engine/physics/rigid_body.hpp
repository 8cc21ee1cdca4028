#pragma once
// A rigid body: mass, velocity, gravity, or kinematic (moved by its object's transform, e.g.
// by a navigation agent or an animation). Its shape is the compound of the colliders on its
// object and on descendants that have no body of their own.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // mass and kinematic are read when the body is built (as it first reaches the world).
  float mass = 1.0f;       // [Units: kg] [Limit: > 0 unless kinematic]
  bool kinematic = false;  // moved by its transform, pushes dynamic bodies, is not pushed
  bool use_gravity = true;
  bool freeze_rotation = false;  // keeps a player capsule upright
  float linear_damping = 0.0f;
  float angular_damping = 0.05f;
  // Sweeps fast motion so that a body crossing a thin collider in one step still hits it:
  // the body stops at the first collider its path meets, and the contact names that collider.
  bool continuous = false;

  glm::vec3 velocity() const;
  void set_velocity(const glm::vec3& v);
  glm::vec3 angular_velocity() const;
  void set_angular_velocity(const glm::vec3& v);
  // Changes the velocity at once by impulse / mass. [Units: N s]
  void add_impulse(const glm::vec3& impulse);
  // Applied over the next step. [Units: N]
  void add_force(const glm::vec3& force);
  // velocity . velocity, without a square root.
  float squared_speed() const;

  const std::vector<Collider*>& colliders() const { return colliders_; }

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> bt_body_;
  std::vector<Collider*> colliders_;         // every collider that belongs to this body
  std::vector<Collider*> compound_members_;  // the solid ones, by compound child index
  // What the push of moved parts reads every step, one entry per compound child, side by side:
  // the part's object, its shape's offset and the local pose it was last placed at, so that a
  // part that did not move costs one look at its object and none at its collider.
  struct PlacedPart {
    const Object* object = nullptr;
    Collider* collider = nullptr;
    glm::vec3 center{0.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<PlacedPart> placed_parts_;
  bool in_world_ = false;
  bool dirty_ = true;
  float sweep_threshold_ = 0.0f;      // continuous bodies: a step moving further than this is swept
  glm::vec3 pending_velocity_{0.0f};  // set before the body reached the world
  bool has_pending_velocity_ = false;
  glm::vec3 last_position_{0.0f};  // where the step last put the object: a change means a teleport
                                   // (kinematic: where the last push put the body)
  glm::vec3 last_rotation_xyz_{0.0f};
  float last_rotation_w_ = 1.0f;
};

}  // namespace engine
