#pragma once
// The physics world of a scene, on Bullet. It is stepped once per engine fixed step
// (0.02 s of game time, so time scale 0 holds it), after every component's fixed_update:
//   1. bodies and colliders that appeared, went, or changed activity join or leave the world;
//   2. kinematic bodies and triggers follow their objects; a dynamic body whose object was
//      moved by game code is teleported there;
//   3. Bullet steps once; continuous bodies are swept along the path of the step and stop
//      at the first collider they meet;
//   4. dynamic bodies write their pose back to their objects;
//   5. contact and trigger events of the step are delivered (see contact.hpp).
// From the moment an object's removal is asked for, its bodies and colliders take part in no
// step, event or ray cast, though they exist until the end of the frame.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/scene_system.hpp"
#include "engine/physics/contact.hpp"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class Object;
class RigidBody;
class Scene;

struct RayHit {
  Collider* collider = nullptr;  // the first collider along the ray
  RigidBody* body = nullptr;     // its body, or nullptr for static geometry
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Object& object() const;
};

class PhysicsWorld final : public SceneSystem {
 public:
  // The scene's physics world, made on first use.
  static PhysicsWorld& in(Scene& scene);

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void fixed_step(Scene& scene) override;

  glm::vec3 gravity() const { return gravity_; }
  void set_gravity(const glm::vec3& g);

  // The first collider hit by the ray from `origin` along `direction` (need not be unit
  // length) within `max_distance`; triggers are passed through unless `hit_triggers`.
  std::optional<RayHit> ray_cast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                 bool hit_triggers = false) const;

  // Every collider that the sphere at `center` touches or overlaps and whose `layers` share a
  // bit with `mask`, once each, oldest first; each part of a compound body counts on its own.
  // Only colliders that have reached the world (after a physics step) are seen; triggers only
  // when `hit_triggers`.
  std::vector<Collider*> overlap_sphere(const glm::vec3& center, float radius, std::uint32_t mask = ~0u,
                                        bool hit_triggers = false) const;

  std::size_t body_count() const { return bodies_.size(); }
  std::size_t collider_count() const { return colliders_.size(); }
  btDiscreteDynamicsWorld& bt_world() const;

  // What the last step handed to Bullet: kinematic bodies whose pose it set, and parts of
  // compound bodies whose place in their compound it set. A body or part that did not move
  // is not pushed.
  struct PushCounts {
    std::size_t bodies = 0;
    std::size_t parts = 0;
  };
  PushCounts last_push() const { return last_push_; }

 private:
  friend class Collider;
  friend class RigidBody;

  struct Bt;
  struct PairState {
    Collider* a;
    Collider* b;
    bool trigger;
    std::vector<ContactPoint> points_on_b;  // as seen by a: on b's surface, normals towards a
    std::vector<ContactPoint> points_on_a;  // as seen by b: on a's surface, normals towards b
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  // Where a continuous body's sweep met a collider in this step.
  struct SweptContact {
    Collider* own;
    Collider* struck;
    glm::vec3 point;   // on the struck collider's surface [Units: world]
    glm::vec3 normal;  // out of the struck collider, towards the moving one
  };

  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void collider_changed(Collider& c);

  void sync_structure(const Scene& scene);
  void withdraw_removed();
  void claim_colliders_below(RigidBody& b);
  void assign(Collider& c);
  void update_standalone(Collider& c);
  void push_parts(RigidBody& b);
  void rebuild(RigidBody& b);
  void update_membership();
  void push_transforms();
  void pull_transforms();
  void record_sweep_starts();
  void sweep_continuous();
  std::map<PairKey, PairState> collect_pairs() const;
  void deliver_events(const std::map<PairKey, PairState>& now);
  void forget_pairs_of(const Collider& c);
  Collider* collider_of(const btCollisionObject* object, int child_index) const;

  std::unique_ptr<Bt> bt_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<Collider*> colliders_;   // every registered collider, in no particular order
  std::vector<Collider*> standalone_;  // static geometry and triggers, in registration order
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> unassigned_;
  std::vector<RigidBody*> new_bodies_;
  std::map<PairKey, PairState> pairs_;
  std::vector<SweptContact> swept_;  // met by continuous bodies in this step
  std::uint64_t next_id_ = 1;
  PushCounts last_push_;
};

}  // namespace engine
