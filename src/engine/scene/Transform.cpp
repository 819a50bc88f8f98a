/*
 * Stores a local pose and scale, and derives the world values from them and the parent's.
 * World-space setters convert into the parent's space and go through the local ones, which mark
 * this transform and those below as stale. Recompute later refills the cached values, from the
 * root down.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace tolvane {

void Transform::SetLocalPose(const Pose& pose) {
    if (pose != _local) {
        const bool isMoved = pose.position != _local.position;
        _local = pose;
        Invalidate();
        if (isMoved) {
            LocalPositionChanged();
        }
    }
}

void Transform::SetLocalScale(const Vec3& scale) {
    if (scale != _localScale) {
        _localScale = scale;
        Invalidate();
    }
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::normalize(math::Inverse(parent->Rotation()) * rotation) : rotation);
}

void Transform::SetPose(const Pose& pose) {
    SetPosition(pose.position);
    SetRotation(pose.rotation);
}

// Undoes the parents first, then the own rotation, then the own scale: 6 along an axis scaled by 2
// gives 3. An axis scaled to zero gives 0 instead of a division by zero.
Vec3 Transform::InverseTransformVector(const Vec3& world) const {
    const Transform* parent = Parent();
    Vec3 local = math::Inverse(_local.rotation) * (parent ? parent->InverseTransformVector(world) : world);
    for (int axis = 0; axis < 3; ++axis) {
        local[axis] = _localScale[axis] != 0.0f ? local[axis] / _localScale[axis] : 0.0f;
    }
    return local;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    if (target != Position()) {
        SetRotation(math::LookRotation(target - Position(), up));
    }
}

Transform* Transform::Parent() const {
    const SceneObject* parent = Object().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::Recompute() const {
    _world = {math::Compose(_local.position, _local.rotation, _localScale), _local.rotation, _localScale,
              _world.version + 1};
    if (const Transform* parent = Parent()) {
        const WorldPose& above = parent->World();
        _world.matrix = above.matrix * _world.matrix;
        _world.rotation = above.rotation * _world.rotation;
        // Multiplied axis by axis without regard to rotation, so below a rotated, unevenly scaled
        // parent only the matrix is exact.
        _world.scale *= above.scale;
    }
    _stale = false;
}

// Below a stale transform all are stale already, since computing a child's world values needs the
// parent's. So the walk can stop there, and Moved is raised once until the values are computed
// again.
void Transform::Invalidate() {
    if (_stale) {
        return;
    }
    _stale = true;
    for (const SceneObject* child : Object().Children()) {
        child->GetTransform().Invalidate();
    }
    Moved();
}

} // namespace tolvane
