#pragma once

#include "engine/camera/CameraAxis.h"
#include "engine/camera/CameraMotion.h"

namespace tolvane {

/// Holds the camera at its follow target and turns it by two angles in the world: a first-person view.
class PanTilt final : public CameraMotion {
public:
    CameraAxis pan;
    CameraAxis tilt{.min = -89.0f, .max = 89.0f, .wraps = false}; // positive looks down

    Pose Place(const VirtualCamera& camera, const Pose& current, float deltaTime) override;
};

} // namespace tolvane
