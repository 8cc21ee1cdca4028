/*
 * Passes velocity, impulse and force calls to the Bullet body while one exists, and otherwise
 * keeps the linear velocity in a pending value with a flag beside it. The body joins its scene's
 * physics world in awake and changes worlds on a scene handover. Forces and angular velocity have
 * no pending counterpart, so without a Bullet body those calls have no effect.
 */
#include "engine/physics/rigid_body.hpp"

#include "bt_convert.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::awake() { PhysicsWorld::in(scene()).add(*this); }

void RigidBody::on_destroy() {
  if (world_ != nullptr) world_->remove(*this);
}

void RigidBody::on_scene_handover(Scene&) {
  const glm::vec3 v = velocity();  // the new world builds the body afresh; it keeps moving
  if (world_ != nullptr) world_->remove(*this);
  PhysicsWorld::in(scene()).add(*this);
  set_velocity(v);
}

glm::vec3 RigidBody::velocity() const {
  if (bt_body_) return bt::to_glm(bt_body_->getLinearVelocity());
  return pending_velocity_;
}

void RigidBody::set_velocity(const glm::vec3& v) {
  if (bt_body_ && !kinematic) {
    bt_body_->setLinearVelocity(bt::to_bt(v));
  } else {
    pending_velocity_ = v;
    has_pending_velocity_ = true;
  }
}

glm::vec3 RigidBody::angular_velocity() const {
  return bt_body_ ? bt::to_glm(bt_body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::set_angular_velocity(const glm::vec3& v) {
  if (bt_body_) bt_body_->setAngularVelocity(bt::to_bt(v));
}

// Without a Bullet body, an impulse of (10, 0, 0) on a mass of 2 adds (5, 0, 0) to the pending
// velocity, and further impulses add up.
void RigidBody::add_impulse(const glm::vec3& impulse) {
  if (kinematic) return;
  if (bt_body_) {
    bt_body_->applyCentralImpulse(bt::to_bt(impulse));
  } else {
    // Not in the world yet (spawned this frame): the impulse still changes the velocity at once.
    pending_velocity_ += impulse / mass;
    has_pending_velocity_ = true;
  }
}

void RigidBody::add_force(const glm::vec3& force) {
  if (bt_body_ && !kinematic) bt_body_->applyCentralForce(bt::to_bt(force));
}

float RigidBody::squared_speed() const {
  const glm::vec3 v = velocity();
  return v.x * v.x + v.y * v.y + v.z * v.z;
}

}  // namespace engine
