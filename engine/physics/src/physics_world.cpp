#include "engine/physics/physics_world.hpp"

// Sections: registration -> structure (bodies, compounds, membership) -> transforms ->
// the step -> events -> ray casts.

#include <algorithm>
#include <cassert>

#include "bt_convert.hpp"
#include "part_compound.hpp"
#include "ray_test.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

// The members are in order of dependence: the world holds pointers to the four before it, so it is
// constructed last and destroyed first.
struct PhysicsWorld::Bt {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::pair<RigidBody*, btTransform>> sweep_starts;  // continuous bodies before the step
};

namespace {

constexpr float kStepSeconds = 0.02f;
constexpr float kTouchDistance = 0.001f;       // contact points closer than this count as touching
constexpr std::size_t kFlatCompoundParts = 8;  // compounds of up to this many parts keep no AABB tree

// Takes part in steps and events: neither it nor its body is on its way out.
bool takes_part(const Collider& c) {
  // A part of a compound goes with its body, so the body's pending removal counts as the
  // collider's own.
  return !c.removal_pending() && (c.attached_body() == nullptr || !c.attached_body()->removal_pending());
}

// Exact comparison is intended. The last pose is read back from the object itself after being
// written, so an untouched object compares equal bit for bit.
bool same_pose(const glm::vec3& p, const glm::quat& r, const glm::vec3& lp, const glm::vec3& lxyz, float lw) {
  return p == lp && r.x == lxyz.x && r.y == lxyz.y && r.z == lxyz.z && r.w == lw;
}

// Takes a child's local position into the body's frame: the body's world matrix with its
// world rotation taken out, which leaves whatever scale lies on the body and above it.
glm::mat3 body_scale_of(const Object& body_object) {
  return glm::mat3_cast(glm::inverse(body_object.rotation())) * glm::mat3(body_object.world_matrix());
}

// The pose in the body's frame of a collider on a direct child of the body's object: the
// child's own local pose. Building the body and pushing a moved part both place parts by it.
btTransform direct_child_transform(const Object& o, const glm::vec3& center, const glm::mat3& body_scale) {
  return bt::transform(body_scale * o.local_position() + o.local_rotation() * center, o.local_rotation());
}

// The collider's pose relative to its body's object.
btTransform child_transform(const Collider& c, const Object& body_object) {
  const glm::quat body_rotation = body_object.rotation();
  const glm::vec3 body_position = body_object.position();
  const glm::quat inverse = glm::inverse(body_rotation);
  const glm::quat rotation = inverse * c.object().rotation();
  // The centre offset turns with the collider's object. Without rotations, a body at (1, 0, 0) and
  // a collider at (1, 2, 0) with centre (0, 0.5, 0) give the local origin (0, 2.5, 0).
  const glm::vec3 collider_origin = c.object().position() + c.object().rotation() * c.center;
  return bt::transform(inverse * (collider_origin - body_position), rotation);
}

}  // namespace

Object& RayHit::object() const { return collider->object(); }

PhysicsWorld& PhysicsWorld::in(Scene& scene) {
  if (PhysicsWorld* w = scene.system<PhysicsWorld>()) return *w;
  return scene.add_system(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld::PhysicsWorld(Scene&) : bt_(std::make_unique<Bt>()) { bt_->world.setGravity(bt::to_bt(gravity_)); }

PhysicsWorld::~PhysicsWorld() {
  // Whatever is still registered (objects kept across a scene load) loses its physics here.
  for (RigidBody* b : bodies_) {
    // Bullet's world holds raw pointers, so a body leaves it before being freed, and the body is
    // freed before the compound it points at.
    if (b->in_world_) bt_->world.removeRigidBody(b->bt_body_.get());
    b->bt_body_.reset();
    b->compound_.reset();
    b->in_world_ = false;
    b->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (c->in_world_) bt_->world.removeCollisionObject(c->bt_static_.get());
    c->in_world_ = false;
    c->body_ = nullptr;
    // With world_ cleared, a collider that outlives this world skips the unregistering in its
    // on_destroy.
    c->world_ = nullptr;
    c->release_bt();
  }
}

btDiscreteDynamicsWorld& PhysicsWorld::bt_world() const { return bt_->world; }

void PhysicsWorld::set_gravity(const glm::vec3& g) {
  gravity_ = g;
  // Bullet hands the new value on to the active bodies it already holds, except those flagged
  // BT_DISABLE_WORLD_GRAVITY in rebuild.
  bt_->world.setGravity(bt::to_bt(g));
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& c) {
  c.world_ = this;
  c.physics_id_ = next_id_++;
  c.registry_index_ = colliders_.size();
  c.standalone_ = false;  // on no list of this world yet
  colliders_.push_back(&c);
  unassigned_.push_back(&c);
}

void PhysicsWorld::remove(Collider& c) {
  forget_pairs_of(c);
  // The registry keeps no order: the last entry takes the leaving one's place.
  Collider* last = colliders_.back();
  colliders_[c.registry_index_] = last;
  last->registry_index_ = c.registry_index_;
  colliders_.pop_back();
  if (c.standalone_) std::erase(standalone_, &c);
  c.standalone_ = false;
  std::erase(unassigned_, &c);
  if (c.in_world_) bt_->world.removeCollisionObject(c.bt_static_.get());
  c.in_world_ = false;
  if (RigidBody* b = c.body_) {
    std::erase(b->colliders_, &c);
    b->dirty_ = true;
  }
  c.body_ = nullptr;
  c.world_ = nullptr;
  c.release_bt();
}

void PhysicsWorld::add(RigidBody& b) {
  b.world_ = this;
  b.dirty_ = true;
  bodies_.push_back(&b);
  // Besides being registered, the body is queued so that sync_structure can claim colliders that
  // were assigned before it existed.
  new_bodies_.push_back(&b);
}

void PhysicsWorld::remove(RigidBody& b) {
  for (Collider* c : b.colliders_) {
    forget_pairs_of(*c);
    c->body_ = nullptr;
    unassigned_.push_back(c);  // they stay as static geometry, or join a body above
  }
  b.colliders_.clear();
  b.compound_members_.clear();
  b.placed_parts_.clear();
  std::erase(bodies_, &b);
  std::erase(new_bodies_, &b);
  if (b.in_world_) bt_->world.removeRigidBody(b.bt_body_.get());
  b.in_world_ = false;
  b.bt_body_.reset();
  b.compound_.reset();
  b.world_ = nullptr;
}

void PhysicsWorld::collider_changed(Collider& c) {
  // Forgetting the pairs makes the change a fresh start: if the new shape touches the same
  // collider in the next step, that is reported as a begin.
  forget_pairs_of(c);
  if (c.in_world_) bt_->world.removeCollisionObject(c.bt_static_.get());
  c.in_world_ = false;
  // The body is marked before the link to it is cut, because this is the last place that still
  // knows which compound has to be rebuilt.
  if (c.body_ != nullptr) c.body_->dirty_ = true;
  c.release_bt();
  if (c.body_ != nullptr) std::erase(c.body_->colliders_, &c);
  c.body_ = nullptr;
  // Calling this twice before a step queues the collider twice; the second assign finds its body
  // unchanged and returns at once.
  unassigned_.push_back(&c);
}

// ---------------------------------------------------------------- structure

void PhysicsWorld::assign(Collider& c) {
  RigidBody* body = nullptr;
  for (const Object* o = &c.object(); o != nullptr && body == nullptr; o = o->parent()) {
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      auto* b = dynamic_cast<RigidBody*>(&o->component(i));
      if (b != nullptr && b->world_ == this) {
        body = b;
        break;
      }
    }
  }
  if (body == c.body_) {
    update_standalone(c);
    return;
  }
  if (c.body_ != nullptr) {
    std::erase(c.body_->colliders_, &c);
    c.body_->dirty_ = true;
  }
  if (c.in_world_) bt_->world.removeCollisionObject(c.bt_static_.get());
  c.in_world_ = false;
  c.bt_static_.reset();
  c.body_ = body;
  if (body != nullptr) {
    body->colliders_.push_back(&c);
    body->dirty_ = true;
  }
  update_standalone(c);
}

void PhysicsWorld::update_standalone(Collider& c) {
  // Static geometry and triggers join and leave the world on their own (update_membership),
  // in registration order as Bullet's broadphase saw them before; compound parts never do.
  const bool standalone = c.body_ == nullptr || c.is_trigger;
  if (standalone == c.standalone_) return;
  c.standalone_ = standalone;
  const auto by_id = [](const Collider* x, const Collider* y) { return x->physics_id_ < y->physics_id_; };
  if (standalone) {
    standalone_.insert(std::upper_bound(standalone_.begin(), standalone_.end(), &c, by_id), &c);
  } else {
    std::erase(standalone_, &c);
  }
}

void PhysicsWorld::withdraw_removed() {
  // What is on its way out leaves the compounds and the pair table now; the registrations
  // go at the end of the frame.
  for (Collider* c : colliders_) {
    // withdrawn_ makes this happen once per collider, though removal stays pending over further
    // steps of the same frame.
    if (c->withdrawn_ || !c->removal_pending()) continue;
    c->withdrawn_ = true;
    forget_pairs_of(*c);
    // A trigger is in no compound, so its going does not call for a rebuild; update_membership
    // takes its standalone object out.
    if (c->body_ != nullptr && !c->is_trigger) c->body_->dirty_ = true;
  }
}

void PhysicsWorld::sync_structure(const Scene& scene) {
  // The walk over every collider is needed only in a frame that asked for removals.
  if (scene.removals_pending()) withdraw_removed();
  // A new body takes over the colliders below it that belonged to a body further up.
  for (RigidBody* b : std::exchange(new_bodies_, {})) claim_colliders_below(*b);
  for (Collider* c : std::exchange(unassigned_, {})) assign(*c);
  for (RigidBody* b : bodies_) {
    if (b->dirty_ && !b->removal_pending()) rebuild(*b);
  }
  update_membership();
}

void PhysicsWorld::claim_colliders_below(RigidBody& b) {
  // Only the new body's own tree is looked at, so a spawn costs its own size, whatever the
  // level holds. Its colliders are reassigned in registration order.
  std::vector<Collider*> below;
  std::vector<const Object*> open{&b.object()};
  while (!open.empty()) {
    const Object* o = open.back();
    open.pop_back();
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      auto* c = dynamic_cast<Collider*>(&o->component(i));
      if (c != nullptr && c->world_ == this) below.push_back(c);
    }
    for (std::size_t i = 0; i < o->child_count(); ++i) open.push_back(&o->child(i));
  }
  std::sort(below.begin(), below.end(),
            [](const Collider* x, const Collider* y) { return x->physics_id_ < y->physics_id_; });
  unassigned_.insert(unassigned_.end(), below.begin(), below.end());
}

void PhysicsWorld::rebuild(RigidBody& b) {
  b.dirty_ = false;
  const bool was_in_world = b.in_world_;
  glm::vec3 velocity = b.velocity();
  if (b.in_world_) bt_->world.removeRigidBody(b.bt_body_.get());
  b.in_world_ = false;
  std::sort(b.colliders_.begin(), b.colliders_.end(),
            [](const Collider* x, const Collider* y) { return x->physics_id_ < y->physics_id_; });
  // A body of a few parts (a creature's hit zones) keeps them in a plain list: Bullet's AABB
  // tree over them costs more to update, every time a limb moves, than walking the list does
  // in a test. Larger compounds keep the tree.
  const bool tree = b.colliders_.size() > kFlatCompoundParts;
  b.compound_ = std::make_unique<bt::PartCompound>(tree, static_cast<int>(b.colliders_.size()));
  b.compound_members_.clear();
  b.placed_parts_.clear();
  const glm::mat3 body_scale = body_scale_of(b.object());
  for (Collider* c : b.colliders_) {
    if (c->is_trigger || c->withdrawn_) continue;  // triggers stand alone and follow their object
    const bool direct = c->object().parent() == &b.object();
    b.compound_->addChildShape(
        direct ? direct_child_transform(c->object(), c->center, body_scale) : child_transform(*c, b.object()),
        c->bt_shape());
    b.compound_members_.push_back(c);
    b.placed_parts_.push_back({&c->object(), c, c->center, c->object().local_position(), c->object().local_rotation()});
  }
  // A body of one centred collider on its own object uses that shape itself: Bullet sweeps
  // only convex shapes for continuous collision, never compounds.
  btCollisionShape* shape = b.compound_.get();
  if (b.compound_members_.size() == 1 && &b.compound_members_[0]->object() == &b.object() &&
      b.compound_members_[0]->center == glm::vec3(0.0f)) {
    shape = b.compound_members_[0]->bt_shape();
  }
  const float mass = b.kinematic ? 0.0f : std::max(b.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f && b.compound_->getNumChildShapes() > 0) shape->calculateLocalInertia(mass, inertia);
  if (b.freeze_rotation) inertia.setZero();
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = bt::transform(b.object().position(), b.object().rotation());
  info.m_linearDamping = b.linear_damping;
  info.m_angularDamping = b.angular_damping;
  if (!b.compound_members_.empty()) {
    info.m_friction = b.compound_members_.front()->friction;
    info.m_restitution = b.compound_members_.front()->restitution;
  }
  b.bt_body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.bt_body_;
  body.setUserPointer(&b);
  body.setUserIndex(bt::kBody);
  body.setActivationState(DISABLE_DEACTIVATION);
  if (b.kinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.freeze_rotation) body.setAngularFactor(btVector3(0, 0, 0));
  if (!b.use_gravity) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Bullet's own continuous collision is left off: its predictive contact points name no
  // compound child. The step sweeps such bodies itself (sweep_continuous).
  b.sweep_threshold_ = 0.0f;
  if (b.continuous && b.compound_->getNumChildShapes() > 0) {
    btVector3 lo;
    btVector3 hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    // Moving less than half its own size a step, a body cannot pass anything unseen.
    b.sweep_threshold_ = std::max(0.0005f, 0.5f * std::min({extent.x(), extent.y(), extent.z()}));
  }
  if (b.has_pending_velocity_) {
    velocity = b.pending_velocity_;
    b.has_pending_velocity_ = false;
  }
  if (!b.kinematic && (was_in_world || velocity != glm::vec3(0.0f))) body.setLinearVelocity(bt::to_bt(velocity));
  const glm::quat r = b.object().rotation();
  b.last_position_ = b.object().position();
  b.last_rotation_xyz_ = {r.x, r.y, r.z};
  b.last_rotation_w_ = r.w;
}

void PhysicsWorld::update_membership() {
  // Only colliders and bodies of active objects take part in the step.
  for (RigidBody* b : bodies_) {
    const bool wanted = !b->removal_pending() && b->object().active_in_hierarchy() && b->enabled() &&
                        b->compound_->getNumChildShapes() > 0;
    if (wanted && !b->in_world_) {
      b->bt_body_->setWorldTransform(bt::transform(b->object().position(), b->object().rotation()));
      bt_->world.addRigidBody(b->bt_body_.get());
    } else if (!wanted && b->in_world_) {
      bt_->world.removeRigidBody(b->bt_body_.get());
    }
    b->in_world_ = wanted;
  }
  for (Collider* c : standalone_) {
    const bool standalone = c->body_ == nullptr || c->is_trigger;
    const bool active = c->object().active_in_hierarchy() && c->enabled();
    const bool body_active = c->body_ == nullptr || c->body_->in_world_;
    const bool wanted = standalone && active && body_active && !c->withdrawn_;
    if (wanted && !c->bt_static_) {
      c->bt_static_ = std::make_unique<btCollisionObject>();
      c->bt_static_->setCollisionShape(c->bt_shape());
      c->bt_static_->setUserPointer(c);
      c->bt_static_->setUserIndex(bt::kStandaloneCollider);
      c->bt_static_->setFriction(c->friction);
      c->bt_static_->setRestitution(c->restitution);
      int flags = c->bt_static_->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
      if (c->is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      c->bt_static_->setCollisionFlags(flags);
    }
    if (wanted && !c->in_world_) {
      c->bt_static_->setWorldTransform(
          bt::transform(c->object().position() + c->object().rotation() * c->center, c->object().rotation()));
      bt_->world.addCollisionObject(c->bt_static_.get());
    } else if (!wanted && c->in_world_) {
      bt_->world.removeCollisionObject(c->bt_static_.get());
      forget_pairs_of(*c);
    }
    c->in_world_ = wanted;
  }
}

// ---------------------------------------------------------------- transforms

void PhysicsWorld::push_transforms() {
  last_push_ = {};
  for (RigidBody* b : bodies_) {
    if (!b->in_world_) continue;
    btRigidBody& body = *b->bt_body_;
    const glm::vec3 p = b->object().position();
    const glm::quat r = b->object().rotation();
    if (b->kinematic) {
      // A body that did not move keeps what Bullet has: the last push set both transforms
      // to this pose, and Bullet's own step leaves a kinematic body where it is.
      if (!same_pose(p, r, b->last_position_, b->last_rotation_xyz_, b->last_rotation_w_)) {
        const btTransform t = bt::transform(p, r);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        b->last_position_ = p;
        b->last_rotation_xyz_ = {r.x, r.y, r.z};
        b->last_rotation_w_ = r.w;
        ++last_push_.bodies;
      }
      // Parts that move against the body (an animated head or arm) follow their objects.
      if (b->bt_body_->getCollisionShape() == b->compound_.get()) push_parts(*b);
    } else if (!same_pose(p, r, b->last_position_, b->last_rotation_xyz_, b->last_rotation_w_)) {
      // Game code moved the object: teleport the body.
      body.setWorldTransform(bt::transform(p, r));
      body.setInterpolationWorldTransform(body.getWorldTransform());
    }
  }
  for (Collider* c : standalone_) {
    if (!c->in_world_) continue;
    if (c->body_ == nullptr && c->object().parent() == nullptr && !c->is_trigger) {
      // Root-level static geometry moves rarely; compare before touching the broadphase.
      const btTransform t = bt::transform(c->object().position() + c->object().rotation() * c->center,
                                          c->object().rotation());
      if (!(t == c->bt_static_->getWorldTransform())) c->bt_static_->setWorldTransform(t);
    } else {
      c->bt_static_->setWorldTransform(
          bt::transform(c->object().position() + c->object().rotation() * c->center, c->object().rotation()));
    }
  }
}

void PhysicsWorld::push_parts(RigidBody& b) {
  const Object& body_object = b.object();
  // The body's scale is worked out once per body, and only when one of its parts moved.
  bool have_frame = false;
  glm::mat3 body_scale(1.0f);
  bool moved = false;
  for (std::size_t i = 0; i < b.placed_parts_.size(); ++i) {
    RigidBody::PlacedPart& part = b.placed_parts_[i];
    const Object& o = *part.object;
    if (&o == &body_object) continue;
    btTransform placed;
    if (o.parent() == &body_object) {
      // A direct child that has not moved against the body keeps its compound transform.
      if (o.local_position() == part.position && o.local_rotation() == part.rotation) continue;
      if (!have_frame) {
        body_scale = body_scale_of(body_object);
        have_frame = true;
      }
      placed = direct_child_transform(o, part.center, body_scale);
    } else {
      // Deeper parts: whatever lies between may have moved.
      placed = child_transform(*part.collider, body_object);
    }
    b.compound_->updateChildTransform(static_cast<int>(i), placed, false);
    part.position = o.local_position();
    part.rotation = o.local_rotation();
    moved = true;
    ++last_push_.parts;
  }
  if (moved) static_cast<bt::PartCompound&>(*b.compound_).recalculate_bounds();  // made as one in rebuild()
}

void PhysicsWorld::pull_transforms() {
  for (RigidBody* b : bodies_) {
    // Kinematic bodies are driven by their objects, so nothing is written back to them.
    if (!b->in_world_ || b->kinematic) continue;
    const btTransform& t = b->bt_body_->getWorldTransform();
    const glm::vec3 p = bt::to_glm(t.getOrigin());
    const glm::quat r = glm::normalize(bt::to_glm(t.getRotation()));
    b->object().set_position(p);
    b->object().set_rotation(r);
    // Read back what the object now says, so that float round trips do not look like teleports.
    const glm::quat stored = b->object().rotation();
    b->last_position_ = b->object().position();
    b->last_rotation_xyz_ = {stored.x, stored.y, stored.z};
    b->last_rotation_w_ = stored.w;
  }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixed_step(Scene& scene) {
  sync_structure(scene);
  push_transforms();
  record_sweep_starts();
  bt_->world.stepSimulation(kStepSeconds, 0, kStepSeconds);
  sweep_continuous();
  pull_transforms();
  deliver_events(collect_pairs());
}

// ---------------------------------------------------------------- sweeps

namespace {

// The first collider a moving shape meets, with the compound child it is (as for rays).
struct FirstMet : btCollisionWorld::ClosestConvexResultCallback {
  FirstMet(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self_(self), motion_(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self_ || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
    const btVector3 normal = normal_in_world
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A surface the shape moves away from or along (it starts touching it) does not stop it.
    if (normal.dot(motion_) >= 0) return m_closestHitFraction;
    child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
  }
  const btCollisionObject* self_;
  btVector3 motion_;
  int child = -1;
};

}  // namespace

void PhysicsWorld::record_sweep_starts() {
  bt_->sweep_starts.clear();
  for (RigidBody* b : bodies_) {
    if (b->continuous && !b->kinematic && b->in_world_) {
      // The transform is copied, since the step is about to overwrite the one in the body.
      bt_->sweep_starts.emplace_back(b, b->bt_body_->getWorldTransform());
    }
  }
}

void PhysicsWorld::sweep_continuous() {
  swept_.clear();
  for (const auto& start : bt_->sweep_starts) {
    RigidBody* b = start.first;
    const btTransform& from = start.second;  // not a structured binding: the lambda below uses it
    btRigidBody& body = *b->bt_body_;
    const btTransform end = body.getWorldTransform();
    const btVector3 motion = end.getOrigin() - from.getOrigin();
    // Squared lengths avoid a root: with a threshold of 0.1, a move of 0.4 compares 0.16 with
    // 0.01. The negated form also skips a motion that is not a number.
    if (!(motion.length2() > b->sweep_threshold_ * b->sweep_threshold_)) continue;
    btTransform to = from;  // swept without turning, as a straight path
    to.setOrigin(end.getOrigin());
    // A fraction of the path shared by all parts of the body, so the part that strikes earliest
    // decides where the whole body stops.
    float best = 1.0f;
    std::optional<SweptContact> met;
    auto sweep_part = [&](const btCollisionShape* shape, const btTransform& local, Collider* own) {
      // Bullet can only sweep convex shapes, so a part with a triangle mesh is left out.
      if (!shape->isConvex()) return;
      const btTransform part_from = from * local;
      const btTransform part_to = to * local;
      FirstMet callback(&body, part_from.getOrigin(), part_to.getOrigin());
      bt_->world.convexSweepTest(static_cast<const btConvexShape*>(shape), part_from, part_to, callback);
      if (!callback.hasHit() || !(callback.m_closestHitFraction < best)) return;
      Collider* struck = collider_of(callback.m_hitCollisionObject, callback.child);
      // A hit that cannot be traced to a collider neither stops the body nor lowers best.
      if (struck == nullptr) return;
      best = callback.m_closestHitFraction;
      met = SweptContact{own, struck, bt::to_glm(callback.m_hitPointWorld),
                         glm::normalize(bt::to_glm(callback.m_hitNormalWorld))};
    };
    const btCollisionShape* shape = body.getCollisionShape();
    if (shape == b->compound_.get()) {
      for (int i = 0; i < b->compound_->getNumChildShapes(); ++i) {
        sweep_part(b->compound_->getChildShape(i), b->compound_->getChildTransform(i),
                   b->compound_members_[static_cast<std::size_t>(i)]);
      }
    } else {
      // The body uses its one collider's shape directly, so the part has no offset, and the front
      // member is that collider.
      sweep_part(shape, btTransform::getIdentity(), b->compound_members_.front());
    }
    if (!met) continue;
    // It stops where its path first meets the collider, keeping only the motion along it.
    btTransform at = end;
    // From x = 0 to x = 1 with best = 0.4 the body ends at x = 0.4; the rest of the step's motion
    // is dropped. The rotation stays that of the end pose.
    at.setOrigin(from.getOrigin() + motion * best);
    body.setWorldTransform(at);
    body.setInterpolationWorldTransform(at);
    const btVector3 normal = bt::to_bt(met->normal);
    btVector3 velocity = body.getLinearVelocity();
    // Negative means moving into the surface. Velocity (3, -10, 0) against normal (0, 1, 0) gives
    // -10, and taking that part away leaves (3, 0, 0). A velocity already pointing away is kept.
    const btScalar into = velocity.dot(normal);
    if (into < 0) velocity -= normal * into;
    body.setLinearVelocity(velocity);
    body.setInterpolationLinearVelocity(velocity);
    // collect_pairs turns this into a contact, since Bullet found its own contacts before the body
    // was moved back here.
    swept_.push_back(*met);
  }
}

// ---------------------------------------------------------------- events

Collider* PhysicsWorld::collider_of(const btCollisionObject* object, int child_index) const {
  // The user index tells which type the untyped pointer has; update_membership and rebuild set the
  // two together.
  if (object->getUserIndex() == bt::kStandaloneCollider) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == bt::kBody) {
    auto* body = static_cast<RigidBody*>(object->getUserPointer());
    if (body->compound_members_.empty()) return nullptr;
    // A body that uses its one collider's shape itself: that collider.
    if (body->bt_body_->getCollisionShape() != body->compound_.get()) return body->compound_members_.front();
    // Otherwise only the child index says which part it was: never guess one.
    if (child_index < 0 || child_index >= static_cast<int>(body->compound_members_.size())) return nullptr;
    return body->compound_members_[static_cast<std::size_t>(child_index)];
  }
  // Reached by objects that carry neither mark, for which there is no collider to name.
  return nullptr;
}

std::map<PhysicsWorld::PairKey, PhysicsWorld::PairState> PhysicsWorld::collect_pairs() const {
  std::map<PairKey, PairState> now;
  btDispatcher& dispatcher = *bt_->world.getDispatcher();
  // Bullet keeps a manifold while two bounds are close, even without a touch, so the points decide
  // and not the manifold.
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // The distance is negative for an overlap. A gap of 0.0005 still counts as touching, one of
      // 0.01 does not, and a pair whose points all fail gets no entry.
      if (point.getDistance() > kTouchDistance) continue;
      Collider* a = collider_of(manifold->getBody0(), point.m_index0);
      Collider* b = collider_of(manifold->getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      glm::vec3 on_b = bt::to_glm(point.getPositionWorldOnB());
      glm::vec3 normal_towards_a = bt::to_glm(point.m_normalWorldOnB);
      glm::vec3 on_a = bt::to_glm(point.getPositionWorldOnA());
      if (a->physics_id_ > b->physics_id_) {  // keys keep the older collider first
        // Swapping the sides means swapping the surface points and turning the normal round. Ids 7
        // and 3 give the key (3, 7) whichever side Bullet put first, so the same pair is found
        // again in the next step.
        std::swap(a, b);
        std::swap(on_a, on_b);
        normal_towards_a = -normal_towards_a;
      }
      const PairKey key{a->physics_id_, b->physics_id_};
      // An existing entry is kept, so all points between the same two colliders gather in one
      // pair.
      auto [it, inserted] = now.try_emplace(key, PairState{a, b, a->is_trigger || b->is_trigger, {}, {}});
      it->second.points_on_b.push_back(ContactPoint{on_b, normal_towards_a, point.getDistance()});
      it->second.points_on_a.push_back(ContactPoint{on_a, -normal_towards_a, point.getDistance()});
    }
  }
  for (const SweptContact& met : swept_) {
    Collider* a = met.own;
    Collider* b = met.struck;
    glm::vec3 normal_towards_a = met.normal;
    if (a->physics_id_ > b->physics_id_) {
      // No points need swapping here, as one point serves for both sides.
      std::swap(a, b);
      normal_towards_a = -normal_towards_a;
    }
    const PairKey key{a->physics_id_, b->physics_id_};
    // Never a trigger pair, because the sweep passes through triggers. If Bullet found the pair
    // too, this point joins the others.
    auto [it, inserted] = now.try_emplace(key, PairState{a, b, false, {}, {}});
    // The two touch at the point: it lies on both surfaces.
    it->second.points_on_b.push_back(ContactPoint{met.point, normal_towards_a, 0.0f});
    it->second.points_on_a.push_back(ContactPoint{met.point, -normal_towards_a, 0.0f});
  }
  return now;
}

namespace {

// Calls `f` on every contact listener of the receiver's object and of its body's object.
template <class F>
void for_each_listener(Collider& receiver, F&& f) {
  // The second slot stays empty when the body sits on the collider's own object, so a listener
  // there is not called twice.
  Object* objects[2] = {&receiver.object(), nullptr};
  if (RigidBody* body = receiver.attached_body(); body != nullptr && &body->object() != objects[0]) {
    objects[1] = &body->object();
  }
  for (Object* o : objects) {
    if (o == nullptr || !o->active_in_hierarchy()) continue;
    // The count is read again on each pass, because a handler may change the object's components
    // while they are being visited.
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      Component& c = o->component(i);
      if (!c.enabled() || c.removal_pending()) continue;
      // ContactListener is not a Component, so only a cast at run time shows whether a component
      // listens.
      if (auto* listener = dynamic_cast<ContactListener*>(&c)) f(*listener);
    }
  }
}

}  // namespace

void PhysicsWorld::deliver_events(const std::map<PairKey, PairState>& now) {
  enum class Kind { begin, stay, end };
  struct Event {
    Kind kind;
    PairState pair;
  };
  std::vector<Event> events;
  for (const auto& [key, pair] : now) {
    events.push_back(Event{pairs_.count(key) != 0 ? Kind::stay : Kind::begin, pair});
  }
  for (const auto& [key, pair] : pairs_) {
    if (now.count(key) == 0) events.push_back(Event{Kind::end, PairState{pair.a, pair.b, pair.trigger, {}, {}}});
  }
  pairs_ = now;

  for (const Event& e : events) {
    Collider& a = *e.pair.a;
    Collider& b = *e.pair.b;
    // A handler may have asked for the removal of either side: it hears and is heard no more.
    auto both_take_part = [&] { return takes_part(a) && takes_part(b); };
    if (e.pair.trigger) {
      auto call = [&](Collider& receiver, Collider& other) {
        for_each_listener(receiver, [&](ContactListener& l) {
          if (!both_take_part()) return;
          switch (e.kind) {
            case Kind::begin:
              l.on_trigger_enter(other);
              l.on_trigger_stay(other);
              break;
            case Kind::stay: l.on_trigger_stay(other); break;
            case Kind::end: l.on_trigger_exit(other); break;
          }
        });
      };
      call(a, b);
      call(b, a);
      continue;
    }
    Collision for_a{&b, b.attached_body(), &a, e.pair.points_on_b};
    Collision for_b{&a, a.attached_body(), &b, e.pair.points_on_a};
    auto call = [&](Collider& receiver, const Collision& collision) {
      for_each_listener(receiver, [&](ContactListener& l) {
        if (!both_take_part()) return;
        switch (e.kind) {
          case Kind::begin: l.on_contact_begin(collision); break;
          case Kind::stay: l.on_contact_stay(collision); break;
          case Kind::end: l.on_contact_end(collision); break;
        }
      });
    };
    call(a, for_a);
    call(b, for_b);
  }
}

void PhysicsWorld::forget_pairs_of(const Collider& c) {
  // The collider can be on either side of a key, so the whole table is searched. A forgotten pair
  // gives no end, and counts as a begin if it touches again.
  std::erase_if(pairs_, [&c](const auto& entry) { return entry.second.a == &c || entry.second.b == &c; });
}

// ---------------------------------------------------------------- ray casts

namespace {

// Removal was asked for in this step (earlier ones have left the world already).
bool on_its_way_out(const btCollisionObject* object) {
  if (object->getUserIndex() == bt::kStandaloneCollider) {
    return !takes_part(*static_cast<const Collider*>(object->getUserPointer()));
  }
  // Only the body as a whole is judged here. A single part on its way out is known only after the
  // hit, when the callers ask takes_part.
  if (object->getUserIndex() == bt::kBody) return static_cast<const RigidBody*>(object->getUserPointer())->removal_pending();
  return false;
}

struct ClosestWithChild : btCollisionWorld::ClosestRayResultCallback {
  ClosestWithChild(const btVector3& from, const btVector3& to, bool hit_triggers)
      : ClosestRayResultCallback(from, to), hit_triggers_(hit_triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hit_triggers_ && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return false;
    // Refusing the object here lets the ray go on to what lies behind it, instead of ending at
    // something that is leaving.
    if (on_its_way_out(object)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
    // Bullet passes on only hits nearer than the last, so the child kept at the end belongs to the
    // closest one.
    child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }
  bool hit_triggers_;
  int child = -1;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::ray_cast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                             bool hit_triggers) const {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  if (!(length > 0.0f) || !(max_distance > 0.0f)) return std::nullopt;
  const glm::vec3 to = origin + direction / length * max_distance;
  ClosestWithChild callback(bt::to_bt(origin), bt::to_bt(to), hit_triggers);
  bt::ray_test(bt_->world, bt::to_bt(origin), bt::to_bt(to), callback);
  if (!callback.hasHit()) return std::nullopt;
  Collider* collider = collider_of(callback.m_collisionObject, callback.child);
  if (collider == nullptr || !takes_part(*collider)) return std::nullopt;
  RayHit hit;
  hit.collider = collider;
  hit.body = collider->attached_body();
  hit.point = bt::to_glm(callback.m_hitPointWorld);
  hit.normal = bt::to_glm(callback.m_hitNormalWorld.normalized());
  hit.distance = callback.m_closestHitFraction * max_distance;
  return hit;
}

// ---------------------------------------------------------------- overlap queries

namespace {

// Every collider that a sphere touches or overlaps, with the child of a compound it met.
struct SphereOverlap : btCollisionWorld::ContactResultCallback {
  SphereOverlap(const btCollisionObject* probe, bool hit_triggers) : probe_(probe), hit_triggers_(hit_triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == probe_) return false;
    if (!hit_triggers_ && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return false;
    // The base class is not asked, so Bullet's own collision groups play no part; overlap_sphere
    // filters by layers instead.
    return !on_its_way_out(object);
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int index_a,
                           const btCollisionObjectWrapper* b, int, int index_b) override {
    // The probe may be either side.
    if (a->getCollisionObject() == probe_) {
      // Bullet may call this for several points on one collider, so the same entry can appear more
      // than once.
      met.emplace_back(b->getCollisionObject(), index_b);
    } else {
      met.emplace_back(a->getCollisionObject(), index_a);
    }
    return 0;
  }
  const btCollisionObject* probe_;
  bool hit_triggers_;
  std::vector<std::pair<const btCollisionObject*, int>> met;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, std::uint32_t mask,
                                                    bool hit_triggers) const {
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) return found;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  btTransform at = btTransform::getIdentity();
  at.setOrigin(bt::to_bt(center));
  probe.setWorldTransform(at);
  SphereOverlap callback(&probe, hit_triggers);
  bt_->world.contactTest(&probe, callback);
  for (const auto& [object, child] : callback.met) {
    Collider* c = collider_of(object, child);
    if (c == nullptr || !takes_part(*c) || (c->layers & mask) == 0) continue;
    if (!hit_triggers && c->is_trigger) continue;
    found.push_back(c);
  }
  std::sort(found.begin(), found.end(),
            [](const Collider* x, const Collider* y) { return x->physics_id_ < y->physics_id_; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace engine
