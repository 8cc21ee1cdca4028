#pragma once
// Conversions between GLM and Bullet types (internal).

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::bt {

inline btVector3 to_bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat to_glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform transform(const glm::vec3& p, const glm::quat& r) { return btTransform(to_bt(r), to_bt(p)); }

// What a collision object's user index says its user pointer is.
enum ObjectKind : int { kBody = 1, kStandaloneCollider = 2 };

}  // namespace engine::bt
