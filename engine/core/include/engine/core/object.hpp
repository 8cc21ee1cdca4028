#pragma once
// Scene objects: a name, a tag, an active flag, a transform and a parent/child hierarchy.
// An object owns its components and its children; its scene owns the root objects.
//
// Axes: Y is up, an object's forward is its local +Z and its right its local +X.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class Scene;

// The rotation that turns an object's forward (+Z) along `forward` with its up towards `up`.
glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

class Object : public Lifetime {
 public:
  ~Object();

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // The tag ("Player", "floor", ...); empty when untagged.
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool has_tag(std::string_view tag) const { return tag_ == tag; }

  // Own active flag. [Default: true]
  bool active_self() const { return active_self_; }
  // Active and every parent active: only then do its components get calls.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Activating wakes components that have not awoken yet; deactivating ends their sequences.
  void set_active(bool active);

  // --- transform ---
  const glm::vec3& local_position() const { return local_position_; }
  const glm::quat& local_rotation() const { return local_rotation_; }
  const glm::vec3& local_scale() const { return local_scale_; }
  void set_local_position(const glm::vec3& p) {
    local_position_ = p;
    world_moved();
  }
  void set_local_rotation(const glm::quat& r) {
    local_rotation_ = glm::normalize(r);
    world_moved();
  }
  // Position and rotation at once: one move for the transforms' stamps.
  void set_local_pose(const glm::vec3& p, const glm::quat& r) {
    local_position_ = p;
    local_rotation_ = glm::normalize(r);
    world_moved();
  }
  void set_local_scale(const glm::vec3& s) {
    local_scale_ = s;
    world_moved();
  }
  // World position and rotation, derived through the parents (and kept until one moves).
  glm::vec3 position() const {
    if (parent_ == nullptr) return local_position_;
    return glm::vec3(parent_->world_matrix() * glm::vec4(local_position_, 1.0f));
  }
  glm::quat rotation() const {
    if (rotation_stamp_ < chain_stamp()) refresh_world_rotation();
    return world_rotation_;
  }
  void set_position(const glm::vec3& world_position);
  void set_rotation(const glm::quat& world_rotation);
  // Local-to-world matrix (translation, rotation, scale of this object and its parents).
  glm::mat4 world_matrix() const {
    if (matrix_stamp_ < chain_stamp()) refresh_world_matrix();
    return world_matrix_;
  }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  Object& child(std::size_t index) const { return *children_[index]; }
  // Moves this object under `new_parent` (nullptr: to the scene's roots), keeping its world
  // position and rotation when `keep_world` is true. Both must be in the same scene, and the
  // new parent must not be this object or one of its descendants.
  void set_parent(Object* new_parent, bool keep_world = true);
  // The first descendant with this name ("Arm/Hand" walks a path of direct children).
  Object* find_child(std::string_view name_or_path) const;

  // --- components ---
  // Adds a component built from `args`. It awakes at once on an active object (after the
  // build, during a scene build or an instantiate).
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "add<T>: T must derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  // The first component of type T on this object, or nullptr.
  template <class T>
  T* get() const {
    for (const auto& c : components_) {
      if (c->removing_) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  // The first T on this object or, failing that, on the nearest parent that has one.
  template <class T>
  T* get_in_parent() const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
      if (T* found = o->get<T>()) return found;
    }
    return nullptr;
  }
  // The first T on this object or its descendants, depth first.
  template <class T>
  T* get_in_children() const {
    if (T* found = get<T>()) return found;
    for (const auto& child_object : children_) {
      if (T* found = child_object->get_in_children<T>()) return found;
    }
    return nullptr;
  }
  std::size_t component_count() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_[index]; }

  Scene& scene() const { return *scene_; }
  Handle<Object> handle() { return Handle<Object>(*this); }
  // True once removal of this object or of an ancestor was asked for; the object still exists
  // until the end of the frame.
  bool removal_pending() const { return removal_pending_; }

 private:
  friend class Scene;
  friend class Component;

  Object(Scene& scene, std::string name);
  void attach(std::unique_ptr<Component> component);
  void refresh_active_in_hierarchy(bool parent_active);
  // The local transform or the parent changed: the derived world transform of this object
  // and of its descendants is worked out again when next asked for.
  void world_moved() { moved_stamp_ = ++transform_clock_; }
  // The latest move along the chain from this object up to its root.
  std::uint64_t chain_stamp() const {
    std::uint64_t latest = moved_stamp_;
    for (const Object* o = parent_; o != nullptr; o = o->parent_)
      latest = latest > o->moved_stamp_ ? latest : o->moved_stamp_;
    return latest;
  }
  // Work out the world matrix, or the world rotation, from the parent's (brought up to date
  // first). Each is kept on its own: a rotation asked for does not pay for a matrix.
  void refresh_world_matrix() const;
  void refresh_world_rotation() const;
  // Calls f on this object and every descendant, parents first.
  template <class F>
  void for_each_in_tree(F&& f) {
    f(*this);
    for (auto& child_object : children_) child_object->for_each_in_tree(f);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool removal_pending_ = false;
  bool survives_loads_ = false;
  Object* parent_ = nullptr;  // beside the local pose: the per-frame walks read them together
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  // The world transform derived from the local ones, kept until this object or a parent
  // moves. A move stamps the object with the next tick of one clock; a kept value is stamped
  // with the tick at which it was worked out, and holds while no object on the chain up to the
  // root has moved since. A move costs one stamp, whatever hangs below; a read looks up the
  // chain (a few objects), not down the tree.
  static inline std::uint64_t transform_clock_ = 0;  // main thread only, like every object
  std::uint64_t moved_stamp_ = ++transform_clock_;
  mutable std::uint64_t matrix_stamp_ = 0;
  mutable std::uint64_t rotation_stamp_ = 0;
  mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 world_matrix_{1.0f};
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
