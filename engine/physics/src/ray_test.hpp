#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::bt {

// Bullet's world ray test, except that a compound kept without an AABB tree (a body of a few
// parts) has each part's box tried before the exact test, in the body's own frame, as Bullet
// tries the boxes of a compound's tree: Bullet alone would cast into every part of such a
// compound. That matters beyond the cost: on a long ray Bullet's exact test can report a part
// the ray passes well clear of, which the box test keeps out, as the tree did. Otherwise the
// hits, their order and what the callback is told are those of Bullet's own test.
void ray_test(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& callback);

}  // namespace engine::bt
