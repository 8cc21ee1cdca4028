/*
 * Turns a shape description into the Bullet shape that the physics world collides with, and caches
 * it. A collider registers with its scene's world on awake; the world asks for bt_shape() later,
 * while it builds a compound or a static object. The scale is baked in at that moment, so a later
 * change reaches Bullet only once the shape has been released and is asked for again.
 */
#include "engine/physics/collider.hpp"

#include <cassert>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "bt_convert.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

// The object's scale through its parents (rotation ignored: colliders do not shear).
glm::vec3 lossy_scale(const Object& o) {
  glm::vec3 s = o.local_scale();
  for (const Object* p = o.parent(); p != nullptr; p = p->parent()) s *= p->local_scale();
  return s;
}

}  // namespace

Object& Collision::object() const { return collider->object(); }

Collider::Collider() = default;
Collider::Collider(Shape initial_shape, bool trigger) : shape(std::move(initial_shape)), is_trigger(trigger) {}
Collider::~Collider() { release_bt(); }

void Collider::awake() { PhysicsWorld::in(scene()).add(*this); }

void Collider::on_destroy() {
  // The world clears world_ when it lets go of the collider or is destroyed first; null means
  // nothing is left to unregister.
  if (world_ != nullptr) world_->remove(*this);
}

void Collider::on_scene_handover(Scene&) {
  if (world_ != nullptr) world_->remove(*this);
  PhysicsWorld::in(scene()).add(*this);
}

void Collider::mark_changed() {
  if (world_ != nullptr) world_->collider_changed(*this);
}

void Collider::release_bt() {
  // Users go before what they use: the static object points at the shape, and a mesh shape points
  // at the vertex array.
  bt_static_.reset();
  bt_shape_.reset();
  bt_mesh_.reset();
}

btCollisionShape* Collider::bt_shape() {
  if (bt_shape_) return bt_shape_.get();
  const glm::vec3 scale = lossy_scale(object());
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    // Bullet takes half extents: a size of (2, 1, 4) at scale 1 becomes (1, 0.5, 2).
    bt_shape_ = std::make_unique<btBoxShape>(bt::to_bt(box->size * scale * 0.5f));
  } else if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
    const float s = std::max({scale.x, scale.y, scale.z});
    bt_shape_ = std::make_unique<btSphereShape>(sphere->radius * s);
  } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
    const float radius = capsule->radius * std::max(scale.x, scale.z);
    // Bullet measures a capsule between the centres of its caps: radius 0.5 and height 2 give 1. A
    // height below two radii is raised to that, which leaves a sphere instead of a negative
    // length.
    const float height = std::max(capsule->height * scale.y, 2.0f * radius);
    bt_shape_ = std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius);
  } else if (const auto* mesh = std::get_if<MeshShape>(&shape)) {
    assert(mesh->vertices && mesh->indices && mesh->indices->size() % 3 == 0 && !mesh->indices->empty() &&
           "MeshShape needs vertices and a whole number of triangles");
    mesh_vertices_.clear();
    // Bullet keeps pointers into these arrays and copies nothing, so the scaled data has to live
    // in the collider as long as the shape does.
    for (const glm::vec3& v : *mesh->vertices) {
      const glm::vec3 scaled = v * scale;
      mesh_vertices_.insert(mesh_vertices_.end(), {scaled.x, scaled.y, scaled.z});
    }
    mesh_indices_ = *mesh->indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh_indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices->size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_vertices_.data());
    part.m_vertexStride = 3 * sizeof(float);
    bt_mesh_ = std::make_unique<btTriangleIndexVertexArray>();
    bt_mesh_->addIndexedMesh(part, PHY_INTEGER);
    bt_shape_ = std::make_unique<btBvhTriangleMeshShape>(bt_mesh_.get(), true);
  }
  return bt_shape_.get();
}

void Collider::append_world_triangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  const glm::mat4 world = object().world_matrix();
  // New indices are offset by the vertices already present, so several colliders can append to one
  // mesh: a second box starts at 8.
  const auto base = static_cast<int>(vertices.size());
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    const glm::vec3 h = box->size * 0.5f;
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick the sides, so i = 5 is (+x, -y, +z); kFaces depends on this numbering.
      const glm::vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
      vertices.push_back(glm::vec3(world * glm::vec4(center + corner, 1.0f)));
    }
    // Twelve triangles, wound counter-clockwise seen from outside.
    static constexpr int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int f : kFaces) indices.push_back(base + f);
  } else if (const auto* mesh = std::get_if<MeshShape>(&shape)) {
    if (!mesh->vertices || !mesh->indices) return;
    for (const glm::vec3& v : *mesh->vertices) vertices.push_back(glm::vec3(world * glm::vec4(center + v, 1.0f)));
    for (int i : *mesh->indices) indices.push_back(base + i);
  }
}

}  // namespace engine
