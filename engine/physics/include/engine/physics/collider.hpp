#pragma once
// A collider: a shape on an object. On an object under a RigidBody (the nearest one above, or
// on the same object) it is part of that body's compound shape and moves with it; elsewhere
// it is static level geometry. A trigger detects overlaps and pushes nothing.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace engine {

class PhysicsWorld;
class RigidBody;

struct BoxShape {
  glm::vec3 size{1.0f};  // full edge lengths [Units: local, times the object's scale] [Limit: > 0]
};
struct SphereShape {
  float radius = 0.5f;  // [Limit: > 0]
};
// Upright along the local Y axis; `height` includes both caps.
struct CapsuleShape {
  float radius = 0.5f;  // [Limit: > 0]
  float height = 2.0f;  // [Limit: >= 2 * radius]
};
// Triangles for static level geometry. [Limit: a multiple of 3 indices]
struct MeshShape {
  std::shared_ptr<const std::vector<glm::vec3>> vertices;
  std::shared_ptr<const std::vector<int>> indices;
};
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

class Collider : public Component {
 public:
  Collider();
  explicit Collider(Shape initial_shape, bool trigger = false);
  ~Collider() override;

  // Set before the collider first reaches the world (in a builder); later changes need
  // mark_changed().
  Shape shape = BoxShape{};
  glm::vec3 center{0.0f};  // offset of the shape from the object [Units: local]
  bool is_trigger = false;
  float friction = 0.6f;
  float restitution = 0.0f;
  std::uint32_t layers = 1;  // the query masks that see it (overlap_sphere)

  // The body this collider belongs to, or nullptr for static geometry.
  RigidBody* attached_body() const { return body_; }
  // Rebuild the shape at the next step (after a change of shape, center or trigger flag).
  void mark_changed();
  // World-space triangles of this collider (boxes and meshes; empty for round shapes), for
  // building the navigation mesh.
  void append_world_triangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  btCollisionShape* bt_shape();  // built on first use
  void release_bt();

  PhysicsWorld* world_ = nullptr;
  std::uint64_t physics_id_ = 0;  // registration order: orders events deterministically
  RigidBody* body_ = nullptr;
  std::size_t registry_index_ = 0;  // in the world's colliders_
  bool standalone_ = false;         // on the world's standalone_ list
  bool in_world_ = false;           // as static geometry
  bool withdrawn_ = false;          // its removal was asked for: out of the step and the events
  std::unique_ptr<btCollisionShape> bt_shape_;
  std::unique_ptr<btTriangleIndexVertexArray> bt_mesh_;
  std::vector<int> mesh_indices_;  // copies Bullet points into
  std::vector<float> mesh_vertices_;
  std::unique_ptr<btCollisionObject> bt_static_;
};

}  // namespace engine
