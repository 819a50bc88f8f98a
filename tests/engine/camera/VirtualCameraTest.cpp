/*
 * Checks that the real camera takes the pose of the leading virtual shot and that each shot's
 * follow or aim component works that pose out correctly. A test sets up shots and their target,
 * runs frames so that the blender writes to the camera, and compares the camera's position and
 * direction with hand-worked numbers. The fixture supplies one camera, one blender and one target.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBlender.h"
#include "engine/camera/OrbitFollow.h"
#include "engine/camera/PanTilt.h"
#include "engine/camera/PathDolly.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

MATCHER_P(IsAbout, expected, "") {
    *result_listener << arg.x << " " << arg.y << " " << arg.z;
    return glm::distance(arg, expected) < 0.05f;
}

class VirtualCameraTest : public EngineTest {
protected:
    static VirtualCamera& MakeShot(const Vec3& position = {}) {
        VirtualCamera& shot = SceneObject::Create("Shot").AddComponent<VirtualCamera>();
        shot.GetTransform().SetPosition(position);
        return shot;
    }

    // Declaration order matters here: the blender and the eye are initialised from the camera, so
    // it must come first.
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    CameraBlender& blender = camera.Object().AddComponent<CameraBlender>();
    Transform& eye = camera.GetTransform();
    Transform& target = SceneObject::Create("Target").GetTransform();
};

TEST_F(VirtualCameraTest, CutsToTheFirstShotAndBlendsOnEvenWhenPausedOrInterrupted) {
    blender.blendSeconds = 1.0f;
    VirtualCamera& first = MakeShot({10.0f, 0.0f, 0.0f});
    VirtualCamera& second = MakeShot({20.0f, 0.0f, 0.0f});
    first.priority = 10;
    second.fieldOfView = 30.0f;
    RunFrames();
    EXPECT_THAT(eye.Position(), IsAbout(Vec3(10.0f, 0.0f, 0.0f)));

    Time::SetScale(0.0f);
    second.priority = 20;
    // Thirty frames are half of the one-second blend, so x is midway between 10 and 20 although
    // game time is stopped.
    RunFrames(30);
    EXPECT_THAT(eye.Position(), IsAbout(Vec3(15.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(camera.fieldOfView, 40.0f, 0.1f);

    // Both shots now have priority 20, and BringToFront settles the tie. The new blend must start
    // from the halfway pose at 15, without first jumping to either shot.
    first.priority = 20;
    first.BringToFront();
    RunFrames();
    EXPECT_THAT(eye.Position(), IsAbout(Vec3(15.0f, 0.0f, 0.0f)));
    RunFrames(60);
    EXPECT_THAT(eye.Position(), IsAbout(Vec3(10.0f, 0.0f, 0.0f)));
}

TEST_F(VirtualCameraTest, AnOrbitLagsBehindItsTargetButJumpsWithIt) {
    VirtualCamera& shot = MakeShot();
    shot.follow = &target;
    OrbitFollow& orbit = shot.Object().AddComponent<OrbitFollow>();
    orbit.horizontal.value = 450.0f; // wraps to 90
    // The value of 70 is cut to the maximum of 30, because this axis does not wrap.
    orbit.vertical = {.value = 70.0f, .min = 0.0f, .max = 30.0f, .wraps = false};
    orbit.positionDamping = math::One;
    // The distance is 5: 5 cos 30 = 4.33 back along x and 5 sin 30 = 2.5 up.
    const Vec3 offset(-4.33f, 2.5f, 0.0f);
    RunFrames();
    EXPECT_THAT(eye.Position(), IsAbout(offset));
    EXPECT_THAT(eye.Forward(), IsAbout(-offset / 5.0f));

    target.SetPosition({0.0f, 0.0f, 2.0f});
    RunFrames();
    EXPECT_LT(eye.Position().z, 0.5f);
    RunFor(1.0);
    EXPECT_THAT(eye.Position(), IsAbout(target.Position() + offset));

    target.SetPosition({0.0f, 0.0f, 102.0f});
    // Passing on the 100 units moved lets the damped camera shift by the same amount, so one frame
    // is enough where an ordinary move lags.
    VirtualCamera::TargetJumped(target, {0.0f, 0.0f, 100.0f});
    RunFrames();
    EXPECT_THAT(eye.Position(), IsAbout(target.Position() + offset));
}

TEST_F(VirtualCameraTest, PanTiltLooksOutFromItsTarget) {
    VirtualCamera& shot = MakeShot();
    shot.follow = &target;
    target.SetPosition({1.0f, 2.0f, 3.0f});
    PanTilt& head = shot.Object().AddComponent<PanTilt>();
    head.pan.value = 90.0f;
    head.tilt.value = 30.0f;
    RunFrames();
    EXPECT_THAT(eye.Position(), IsAbout(target.Position()));
    EXPECT_THAT(eye.Forward(), IsAbout(Vec3(0.866f, -0.5f, 0.0f)));
}

TEST_F(VirtualCameraTest, ADollyRidesItsRigsPathAndKeepsLookingAtTheTarget) {
    // The rig is moved and turned, so path points taken as world positions would fail. Its 90
    // degree turn carries local +z to world +x and local +x to world -z, which takes the first
    // point, (-4, 0, 0), to the offset (0, 0, 4).
    target.SetPose(Pose::Facing({100.0f, 0.0f, 0.0f}, 90.0f));
    VirtualCamera& shot = target.Object().AddChild("Shot").AddComponent<VirtualCamera>();
    shot.lookAt = &target;
    PathDolly& dolly = shot.Object().AddComponent<PathDolly>();
    dolly.points = {{-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 0.0f}};

    // Position -1 is held at the start of the path, 0.5 is the middle point and 1 the end.
    for (const auto& [position, offset] :
         {std::pair(-1.0f, Vec3(0, 0, 4)), {0.5f, Vec3(4, 0, 0)}, {1.0f, Vec3(0, 0, -4)}}) {
        dolly.position = position;
        RunFrames();
        EXPECT_THAT(eye.Position(), IsAbout(target.Position() + offset));
        EXPECT_THAT(eye.Forward(), IsAbout(-offset / 4.0f));
    }
}

} // namespace
} // namespace tolvane
