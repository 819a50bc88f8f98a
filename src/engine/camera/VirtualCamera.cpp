/*
 * Picks the live camera and works out each camera's own pose. Solve takes the pose from an enabled
 * CameraMotion, or else from the follow target, and turns it to the look-at target last, as that
 * depends on the final position.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraMotion.h"
#include "engine/render/ActiveSet.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : ActiveSet<VirtualCamera>::All()) {
        // Among equal priorities the later one in the set wins, which is why BringToFront removes
        // the camera and adds it again.
        live = !live || camera->priority >= live->priority ? camera : live;
    }
    return live;
}

void VirtualCamera::BringToFront() {
    if (IsActiveAndEnabled()) {
        ActiveSet<VirtualCamera>::Remove(*this);
        ActiveSet<VirtualCamera>::Add(*this);
    }
}

void VirtualCamera::TargetJumped(const Transform& target, const Vec3& offset) {
    for (const VirtualCamera* camera : ActiveSet<VirtualCamera>::All()) {
        if (camera->follow == &target) {
            // The camera moves by the same offset as its target, and the motion is told so that
            // any position it remembers moves too.
            camera->GetTransform().SetPosition(camera->GetTransform().Position() + offset);
            if (CameraMotion* motion = camera->Object().GetComponent<CameraMotion>()) {
                motion->FollowJump(offset);
            }
        }
    }
}

void VirtualCamera::Solve(float deltaTime) {
    Pose pose = GetTransform().GetPose();
    Vec3 aimOffset = lookOffset;
    if (CameraMotion* motion = Object().GetComponent<CameraMotion>(); motion && motion->IsEnabled()) {
        pose = motion->Place(*this, pose, deltaTime);
        aimOffset += motion->AimOffset();
    } else if (follow) {
        pose.position = follow->GetPose().TransformPoint(followOffset);
    }
    if (lookAt) {
        // A camera exactly at its aim point has no direction to look in and keeps its rotation.
        if (const Vec3 direction = math::Normalized(lookAt->Position() + aimOffset - pose.position);
            direction != math::Zero) {
            pose.rotation = math::LookRotation(direction);
        }
    }
    GetTransform().SetPose(pose);
}

void VirtualCamera::OnEnable() {
    ActiveSet<VirtualCamera>::Add(*this);
}

void VirtualCamera::OnDisable() {
    ActiveSet<VirtualCamera>::Remove(*this);
}

} // namespace tolvane
