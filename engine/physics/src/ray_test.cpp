#include "ray_test.hpp"

#include <LinearMath/btAabbUtil2.h>

namespace engine::bt {
namespace {

constexpr btScalar kSlack = 1.0e-3f;

// Hands a part's hit to the caller's callback with the part's index, as Bullet's own compound
// test does, so that the caller can tell which part was met.
struct PartHit : btCollisionWorld::RayResultCallback {
  PartHit(int part, btCollisionWorld::RayResultCallback& caller) : part_(part), caller_(caller) {
    m_closestHitFraction = caller.m_closestHitFraction;
    m_flags = caller.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return caller_.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = part_;
    if (result.m_localShapeInfo == nullptr) result.m_localShapeInfo = &info;
    const btScalar fraction = caller_.addSingleResult(result, normal_in_world);
    m_closestHitFraction = caller_.m_closestHitFraction;
    return fraction;
  }
  int part_;
  btCollisionWorld::RayResultCallback& caller_;
};

struct WorldRay : btBroadphaseRayCallback {
  WorldRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback)
      : from_(from), to_(to), callback_(callback) {
    from_transform_.setIdentity();
    from_transform_.setOrigin(from);
    to_transform_.setIdentity();
    to_transform_.setOrigin(to);
    // The same cached direction Bullet's own ray walk sets up for its box tests.
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (callback_.m_closestHitFraction == btScalar(0.0)) return false;  // nothing can come nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound() || static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree() != nullptr) {
      btCollisionWorld::rayTestSingle(from_transform_, to_transform_, object, shape, object->getWorldTransform(), callback_);
      return true;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const btTransform& placed = object->getWorldTransform();
    // The boxes are tried in the body's own frame, so that only a part the ray passes through
    // needs its place in the world worked out.
    const btTransform to_body = placed.inverse();
    const btVector3 from_in_body = to_body * from_;
    const btVector3 to_in_body = to_body * to_;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* part = compound->getChildShape(i);
      btVector3 lo;
      btVector3 hi;
      part->getAabb(compound->getChildTransform(i), lo, hi);
      // The box is grown a little and tried along the whole ray, so that rounding can never
      // skip a part that the exact test would have met.
      lo -= btVector3(kSlack, kSlack, kSlack);
      hi += btVector3(kSlack, kSlack, kSlack);
      btScalar reach = 1.0f;
      btVector3 normal;
      if (!btRayAabb(from_in_body, to_in_body, lo, hi, reach, normal)) continue;
      const btTransform part_world = placed * compound->getChildTransform(i);
      PartHit hit(i, callback_);
      btCollisionObjectWrapper wrap(nullptr, part, object, part_world, -1, i);
      btCollisionWorld::rayTestSingleInternal(from_transform_, to_transform_, &wrap, hit);
    }
    return true;
  }

  btVector3 from_;
  btVector3 to_;
  btTransform from_transform_;
  btTransform to_transform_;
  btCollisionWorld::RayResultCallback& callback_;
};

}  // namespace

void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& callback) {
  WorldRay ray(from, to, callback);
  world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace engine::bt
