#pragma once

#include "engine/camera/CameraMotion.h"

#include <vector>

namespace tolvane {

/// Carries the camera along a smooth path through some points.
class PathDolly final : public CameraMotion {
public:
    /// In the space of the object's parent, so that moving a rig moves its paths.
    std::vector<Vec3> points;
    /// 0 at the first point and 1 at the last.
    float position = 0.0f;

    Pose Place(const VirtualCamera& camera, const Pose& current, float deltaTime) override;
};

} // namespace tolvane
