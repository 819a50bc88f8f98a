#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// A place and a direction, without scale.
struct Pose {
    Vec3 position;
    Quat rotation = math::Identity;

    static Pose Facing(const Vec3& position, float yaw) { return {position, math::Euler(0.0f, yaw, 0.0f)}; }

    Vec3 Right() const { return rotation * math::Right; }
    Vec3 Up() const { return rotation * math::Up; }
    Vec3 Forward() const { return rotation * math::Forward; }
    Vec3 TransformPoint(const Vec3& local) const { return position + rotation * local; }
    Vec3 InverseTransformPoint(const Vec3& world) const { return math::Inverse(rotation) * (world - position); }
    Pose Inverse() const { return {InverseTransformPoint(math::Zero), math::Inverse(rotation)}; }
    Mat4 Matrix() const { return math::Compose(position, rotation); }

    /// The pose of a child that is `local` to this one.
    Pose operator*(const Pose& local) const { return {TransformPoint(local.position), rotation * local.rotation}; }
    bool operator==(const Pose&) const = default;
};

} // namespace tolvane
