/*
 * Turns by the limited angles alone, and keeps its current position when there is no follow
 * target.
 */
#include "engine/camera/PanTilt.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Transform.h"

namespace tolvane {

Pose PanTilt::Place(const VirtualCamera& camera, const Pose& current, float /*deltaTime*/) {
    return {camera.follow ? camera.follow->GetPose().TransformPoint(camera.followOffset) : current.position,
            math::Euler(tilt.Limited(), pan.Limited(), 0.0f)};
}

} // namespace tolvane
