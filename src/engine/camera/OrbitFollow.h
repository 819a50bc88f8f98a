#pragma once

#include "engine/camera/CameraAxis.h"
#include "engine/camera/CameraMotion.h"
#include "engine/core/Transient.h"
#include "engine/math/Ray.h"

namespace tolvane {

/// Keeps the camera on a sphere around its follow target, facing the centre.
class OrbitFollow final : public CameraMotion {
public:
    float radius = 5.0f; // m
    /// The heading that the camera looks in, in the world: at 0 it stands on the target's -Z side.
    CameraAxis horizontal;
    /// How high above the level it stands.
    CameraAxis vertical{.value = 15.0f, .min = -10.0f, .max = 80.0f, .wraps = false};
    /// Moves the centre, and with it the aim, in the world's axes.
    Vec3 targetOffset;
    /// For each of the world's axes, the seconds that the centre takes to catch up with the target.
    Vec3 positionDamping;
    /// The layers of the colliders that the camera stays in front of.
    std::uint32_t obstacleLayers = 0;

    Pose Place(const VirtualCamera& camera, const Pose& current, float deltaTime) override;
    Vec3 AimOffset() const override { return targetOffset; }
    void FollowJump(const Vec3& offset) override;

private:
    void OnDisable() override;

    float FreeDistance(const Ray& fromCenter) const;

    Transient<std::optional<Vec3>> _center;
};

} // namespace tolvane
