#pragma once

#include "engine/core/Event.h"
#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// Where a scene object is. Every object has exactly one; the hierarchy itself is the SceneObject's.
/// Whatever isn't called local is in world space.
class Transform final : public Component {
public:
    const Vec3& LocalPosition() const { return _local.position; }
    const Quat& LocalRotation() const { return _local.rotation; }
    const Pose& LocalPose() const { return _local; }
    const Vec3& LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const { return math::EulerAngles(_local.rotation); }

    void SetLocalPosition(const Vec3& position) { SetLocalPose({position, _local.rotation}); }
    void SetLocalRotation(const Quat& rotation) { SetLocalPose({_local.position, rotation}); }
    void SetLocalPose(const Pose& pose);
    void SetLocalScale(const Vec3& scale);
    void SetLocalEulerAngles(const Vec3& angles) { SetLocalRotation(math::Euler(angles)); }

    Vec3 Position() const { return Vec3(Matrix()[3]); }
    Quat Rotation() const { return World().rotation; }
    Pose GetPose() const { return {Position(), Rotation()}; }
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    /// The product of the scales above; exact unless a turned child has an unevenly scaled parent.
    Vec3 Scale() const { return World().scale; }
    /// From local to world space.
    const Mat4& Matrix() const { return World().matrix; }

    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetPose(const Pose& pose);
    void SetEulerAngles(const Vec3& angles) { SetRotation(math::Euler(angles)); }

    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    Vec3 Forward() const { return Rotation() * math::Forward; }

    Vec3 TransformPoint(const Vec3& local) const { return math::TransformPoint(Matrix(), local); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return InverseTransformVector(world - Position()); }
    /// Turned and scaled.
    Vec3 TransformVector(const Vec3& local) const { return math::TransformVector(Matrix(), local); }
    Vec3 InverseTransformVector(const Vec3& world) const;
    /// Only turned.
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return math::Inverse(Rotation()) * world; }

    /// Turns about the object's own axes.
    void Rotate(const Quat& turn) { SetLocalRotation(glm::normalize(_local.rotation * turn)); }
    void LookAt(const Vec3& target, const Vec3& up = math::Up);

    /// The parent object's transform, or null.
    Transform* Parent() const;

    /// Differs from the last reading whenever the world pose may have changed.
    std::uint32_t Version() const { return World().version; }

    /// For engine systems that would rather not poll. Raised on the first change since the world pose was last read; a
    /// listener only takes note, and reads the pose later.
    Event<> Moved;
    /// Raised on every change of the local position, however the world pose was read meanwhile: for what places the
    /// object itself and must hear of every move made from outside.
    Event<> LocalPositionChanged;

private:
    friend class SceneObject;

    struct WorldPose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale;
        std::uint32_t version = 0;
    };

    const WorldPose& World() const {
        if (_stale) {
            Recompute();
        }
        return _world;
    }
    void Recompute() const;
    void Invalidate();

    Pose _local;
    Vec3 _localScale = math::One;
    mutable WorldPose _world;
    mutable bool _stale = true; // when set, it is set below as well
};

} // namespace tolvane
