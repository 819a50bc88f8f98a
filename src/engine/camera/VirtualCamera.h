#pragma once

#include "engine/math/Pose.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// A shot that a CameraBlender can show. It draws nothing itself: its object's pose and its lens are the shot.
///
/// A CameraMotion on the same object (OrbitFollow, PanTilt, PathDolly) moves it. Without one it keeps `followOffset` to
/// its follow target, or without a target stays where it is put. With a look-at target it then turns to that.
class VirtualCamera final : public Component {
public:
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset;         // in the follow target's space
    Vec3 lookOffset;           // in the world's
    float fieldOfView = 50.0f; // degrees
    Vec2 lensShift{0.0f};      // in viewports; see Camera
    int priority = 0;

    /// The enabled camera of the highest priority, and of equals the one enabled or brought to the front last.
    static VirtualCamera* Live();
    void BringToFront();

    /// Tells the cameras that follow the target that it was moved at once by `offset`, so that they jump with it.
    static void TargetJumped(const Transform& target, const Vec3& offset);

    /// Moves its object to where the shot is now. It is called once a frame while a blender runs.
    void Solve(float deltaTime);

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
