#pragma once
// A body's compound of parts whose bounding box is worked out without a virtual call per
// part: every step re-bounds each body whose limbs moved, and most parts are boxes. The
// arithmetic is Bullet's own (btCompoundShape::recalculateLocalAabb, btBoxShape::getAabb), so
// the box is the same to the bit (internal).

#include <btBulletDynamicsCommon.h>

namespace engine::bt {

class PartCompound final : public btCompoundShape {
 public:
  using btCompoundShape::btCompoundShape;

  void recalculate_bounds() {
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int j = 0; j < m_children.size(); ++j) {
      const btCompoundShapeChild& child = m_children[j];
      btVector3 child_low;
      btVector3 child_high;
      if (child.m_childShapeType == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(child.m_childShape);
        btTransformAabb(box->getHalfExtentsWithoutMargin(), box->btConvexInternalShape::getMargin(), child.m_transform,
                        child_low, child_high);
      } else {
        child.m_childShape->getAabb(child.m_transform, child_low, child_high);
      }
      for (int i = 0; i < 3; ++i) {
        if (low[i] > child_low[i]) low[i] = child_low[i];
        if (high[i] < child_high[i]) high[i] = child_high[i];
      }
    }
    m_localAabbMin = low;
    m_localAabbMax = high;
  }
};

}  // namespace engine::bt
