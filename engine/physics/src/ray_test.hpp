#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::bt {

// Bullet's world ray test, except that a compound kept without an AABB tree (a body of a few
// parts) has each part's box tried before the exact test: Bullet alone casts into every part
// of such a compound that the ray's broadphase walk meets. The hits, their order and what the
// callback is told are the same as Bullet's own test gives.
void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& callback);

}  // namespace engine::bt
