#include "engine/core/object.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"

namespace engine {

glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  // The negated comparison also catches a NaN length, which gives the identity rotation like a
  // zero vector does.
  if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / length;
  // Looking straight up or down: any up that is not parallel will do.
  const glm::vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
  return glm::quatLookAtLH(f, u);
}

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

void Object::attach(std::unique_ptr<Component> component) {
  assert(scene_->engine().on_main_thread() && "add: components are added on the main thread only");
  Component& ref = *component;
  // Must be set before the registration, which reads it and may run awake at once.
  ref.object_ = this;
  components_.push_back(std::move(component));
  scene_->register_component(ref);
}

void Object::set_active(bool active) {
  assert(scene_->engine().on_main_thread() && "set_active: objects are touched on the main thread only");
  if (active_self_ == active) return;
  active_self_ = active;
  refresh_active_in_hierarchy(parent_ == nullptr || parent_->active_in_hierarchy_);
}

void Object::refresh_active_in_hierarchy(bool parent_active) {
  const bool now_active = parent_active && active_self_;
  // Children depend on their parent only through this flag, so an unchanged value ends the walk.
  // Example: set_active(true) below an inactive parent changes active_self_ but wakes nothing.
  if (now_active == active_in_hierarchy_) return;
  active_in_hierarchy_ = now_active;
  if (now_active) {
    for (auto& c : components_) scene_->wake(*c);
  } else {
    // Delayed calls stay queued; CallScheduler::run_due drops those that fall due while the object
    // is inactive.
    for (auto& c : components_) c->stop_all_sequences();
  }
  for (auto& child_object : children_) child_object->refresh_active_in_hierarchy(now_active);
}

// The same expressions, in the same order, as a walk up the parents evaluates on every call:
// the kept values are bit for bit those worked out afresh.
void Object::refresh_world_matrix() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::toMat4(local_rotation_) *
                          glm::scale(glm::mat4(1.0f), local_scale_);
  world_matrix_ = parent_ == nullptr ? local : parent_->world_matrix() * local;
  matrix_stamp_ = transform_clock_;
}

void Object::refresh_world_rotation() const {
  world_rotation_ = parent_ == nullptr ? local_rotation_ : parent_->rotation() * local_rotation_;
  rotation_stamp_ = transform_clock_;
}

void Object::set_position(const glm::vec3& world_position) {
  if (parent_ == nullptr) {
    local_position_ = world_position;
  } else {
    local_position_ = glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(world_position, 1.0f));
  }
  world_moved();
}

void Object::set_rotation(const glm::quat& world_rotation) {
  const glm::quat w = glm::normalize(world_rotation);
  local_rotation_ = parent_ == nullptr ? w : glm::normalize(glm::inverse(parent_->rotation()) * w);
  world_moved();
}

void Object::set_parent(Object* new_parent, bool keep_world) {
  assert(scene_->engine().on_main_thread() && "set_parent: objects are touched on the main thread only");
  if (new_parent == parent_) return;
  assert((new_parent == nullptr || new_parent->scene_ == scene_) && "set_parent: both objects must be in one scene");
  for (const Object* o = new_parent; o != nullptr; o = o->parent_) {
    assert(o != this && "set_parent: an object cannot become a child of itself or of a descendant");
    if (o == this) return;
  }
  const glm::vec3 world_position = position();
  const glm::quat world_rotation = rotation();

  std::unique_ptr<Object> self;
  if (parent_ == nullptr) {
    self = scene_->take_root(*this);
  } else {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  }
  parent_ = new_parent;
  world_moved();
  if (new_parent == nullptr) {
    scene_->adopt_root(std::move(self));
  } else {
    new_parent->children_.push_back(std::move(self));
  }
  if (keep_world) {
    set_position(world_position);
    set_rotation(world_rotation);
  }
  refresh_active_in_hierarchy(parent_ == nullptr || parent_->active_in_hierarchy_);
  if (parent_ != nullptr && parent_->removal_pending_) scene_->mark_for_removal(*this);  // goes with it
}

Object* Object::find_child(std::string_view name_or_path) const {
  if (name_or_path.find('/') != std::string_view::npos) {
    // A path: every segment names a direct child of the one before.
    const Object* current = this;
    std::string_view rest = name_or_path;
    while (current != nullptr && !rest.empty()) {
      const auto slash = rest.find('/');
      const std::string_view segment = rest.substr(0, slash);
      // Example: "a/b" finds a, then b among its children. A slash at the end leaves an empty
      // rest, so "a/" finds a.
      rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
      const Object* next = nullptr;
      for (const auto& c : current->children_) {
        if (c->name_ == segment) {
          next = c.get();
          break;
        }
      }
      current = next;
    }
    return const_cast<Object*>(current == this ? nullptr : current);
  }
  // Direct children are checked before any deeper level, so a nearer match wins over one inside an
  // earlier sibling.
  for (const auto& c : children_) {
    if (c->name_ == name_or_path) return c.get();
  }
  for (const auto& c : children_) {
    if (Object* found = c->find_child(name_or_path)) return found;
  }
  return nullptr;
}

}  // namespace engine
