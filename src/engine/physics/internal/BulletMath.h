/*
 * Converts vectors and poses between the engine's types and Bullet's, without any scale.
 */
#pragma once

#include "engine/math/Pose.h"

#include <LinearMath/btTransform.h>

namespace tolvane::sim {

inline btVector3 ToBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btTransform ToBullet(const Pose& pose) {
    const Quat& q = pose.rotation;
    // Bullet takes w last, the engine's constructor takes it first.
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(pose.position));
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Pose FromBullet(const btTransform& transform) {
    // Bullet keeps a matrix, so the quaternion may return with its sign flipped, which is the same
    // turn.
    const btQuaternion q = transform.getRotation();
    return {FromBullet(transform.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z())};
}

} // namespace tolvane::sim
