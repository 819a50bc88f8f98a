/*
 * Runs the car and its camera rig together and checks where the camera ends up, what it sees and
 * when it shakes or changes mode. Most tests pose the car or place blocks around it, run long
 * enough for the smoothed view to settle, then compare the camera with the car in the car's own
 * frame. Tests that write `speed`, `direction` or `isGrounded` call `Freeze` first, so that the
 * controller does not overwrite them. Points on the near plane are tested against boxes, because
 * whatever lies nearer to the eye than that plane is not drawn and would leave a hole in the
 * picture.
 */
#include "EquippedCarTest.h"

#include "engine/canvas/CanvasPointer.h"
#include "engine/render/Camera.h"
#include "vehicles/physics/Vexo_HoodCamera.h"
#include "vehicles/physics/Vexo_MainCameraProvider.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using Mode = Vexo_Camera::CameraMode;

class VehicleCameraTest : public EquippedCarTest {
protected:
    /// Degrees to the right of the way that the car faces.
    float Heading() const {
        return math::DeltaAngle(math::Yaw(car->GetTransform().Forward()), math::Yaw(rig->GetTransform().Forward()));
    }
    // In world axes, so it reads as behind or above the car only while the car faces along z.
    Vec3 Offset() const { return rig->GetTransform().Position() - car->GetTransform().Position(); }
};

TEST_F(VehicleCameraTest, TrailsTheCarAtAFittedDistanceAndWidensWithSpeed) {
    RunFor(2.5);
    // The fitted distance is 2.7 times half the car's length, give or take 0.7 m.
    EXPECT_NEAR(rig->TPSDistance, 2.7f * CarCatalog::All().front().dimensions.length / 2.0f, 0.7f);
    EXPECT_NEAR(Offset().z, rig->TPSOffset.z - rig->TPSDistance, 0.1f);
    EXPECT_NEAR(Offset().y, rig->TPSOffset.y + rig->TPSHeight, 0.15f);
    Freeze();
    // The frozen car stands still, so the wider view can come only from this field. At 75 the
    // field of view should be halfway between its two limits.
    car->speed = 75.0f;
    RunFor(2.0);
    EXPECT_NEAR(rig->actualCamera->fieldOfView, (rig->TPSMinimumFOV + rig->TPSMaximumFOV) / 2.0f, 0.01f);
}

TEST_F(VehicleCameraTest, LooksBackInReverseOrOnRequestButAheadInNeutral) {
    Freeze();
    // A turned car shows up a camera that lines up with the world instead of with the car.
    car->GetTransform().SetEulerAngles({0.0f, 120.0f, 0.0f});
    rig->TPSAutoReverse = true;
    // Reversing and the key each turn the view by half a turn, so together they cancel out and the
    // camera looks ahead. Direction 0 alone does not turn it.
    for (const auto& [direction, lookBack, heading] :
         {std::tuple{0, false, 0.0f}, {-1, false, 180.0f}, {-1, true, 0.0f}, {0, true, 180.0f}}) {
        car->direction = direction;
        InputFeed::Key("B", lookBack);
        RunFor(2.0);
        // Looking straight back can read as 180 or -180, hence the absolute value.
        EXPECT_NEAR(std::abs(Heading()), heading, 0.5f) << direction << ' ' << lookBack;
    }
}

TEST_F(VehicleCameraTest, KeepsItsHeadingWhileTheCarIsInTheAir) {
    Freeze();
    car->isGrounded = false;
    // The car is turned to 90 degrees while the camera should stay at 0, which gives the heading
    // of -90 below. The 30 m lift checks that the camera's position still follows.
    car->GetTransform().SetPose(Pose::Facing(Start + math::Up * 30.0f, 90.0f));
    RunFor(1.0);
    EXPECT_NEAR(Heading(), -90.0f, 0.5f);
    EXPECT_LT(glm::length(Offset()), 8.0f);
}

TEST_F(VehicleCameraTest, KeepsItsNearPlaneOutOfWallsBehindTheCarAndTheCarInView) {
    const CarDimensions& size = CarCatalog::All().front().dimensions;
    struct Wall {
        Vec3 center; // from the car
        Vec3 size;
        float yaw;
    };
    struct Case {
        const char* name;
        std::vector<Wall> walls;
    };
    const float tail = size.TailZ() - 0.05f; // backed right up to it
    // The walls are 1 m thick and centred half a metre beyond `tail` or `side`, so their faces
    // stand 0.05 m behind the bodywork and 0.3 m beside it.
    const float side = size.width / 2.0f + 0.3f;
    for (const Case& test : {
             Case{"square behind", {{{0.0f, 3.0f, -4.0f}, {10.0f, 6.0f, 1.0f}, 0.0f}}},
             Case{"slanting past the camera", {{{-0.64f, 3.0f, -5.09f}, {5.0f, 6.0f, 1.0f}, 80.0f}}},
             Case{"just behind the bumper", {{{0.0f, 3.0f, tail - 0.5f}, {10.0f, 6.0f, 1.0f}, 0.0f}}},
             Case{"in a corner",
                  {{{0.0f, 3.0f, tail - 0.5f}, {10.0f, 6.0f, 1.0f}, 0.0f},
                   {{-side - 0.5f, 3.0f, 0.0f}, {1.0f, 6.0f, 10.0f}, 0.0f}}},
         }) {
        SCOPED_TRACE(test.name);
        std::vector<SceneObject*> blocks;
        for (const Wall& wall : test.walls) {
            blocks.push_back(&AddBlock(Start + wall.center, wall.size));
            blocks.back()->GetTransform().SetEulerAngles({0.0f, wall.yaw, 0.0f});
        }
        RunFor(1.0);
        const Camera& eye = *rig->actualCamera;
        const Transform& body = car->GetTransform();
        // There is no lower limit on y, so a point underneath the car counts as inside it too.
        const auto inCar = [&](const Vec3& point) {
            const Vec3 local = body.InverseTransformPoint(point);
            return std::abs(local.x) < size.width / 2.0f && local.y < size.height && local.z > size.TailZ() &&
                   local.z < size.NoseZ();
        };
        for (const Vec2& corner :
             {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.5f)}) {
            const Vec3 onPlane = eye.ViewportToWorld({corner, eye.nearClip});
            EXPECT_FALSE(inCar(onPlane)) << "near plane corner " << corner.x << ' ' << corner.y << " in the car";
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                // In the wall's own frame its faces lie at half its size from the centre, so the
                // same comparison holds for the slanting wall.
                const Vec3 inWall = blocks[i]->GetTransform().InverseTransformPoint(onPlane);
                EXPECT_FALSE(glm::all(glm::lessThan(glm::abs(inWall), test.walls[i].size / 2.0f)))
                    << "near plane corner " << corner.x << ' ' << corner.y << " in wall " << i;
            }
        }
        // Viewport x and y run from 0 to 1 across the picture, and z is the depth in front of the
        // eye.
        const Vec3 middle = eye.WorldToViewport(body.TransformPoint({0.0f, size.height / 2.0f, 0.0f}));
        EXPECT_GT(middle.z, eye.nearClip);
        EXPECT_TRUE(glm::all(glm::greaterThan(Vec2(middle), Vec2(0.0f))) &&
                    glm::all(glm::lessThan(Vec2(middle), Vec2(1.0f))))
            << middle.x << ' ' << middle.y;
        for (SceneObject* block : blocks) {
            // The wall has to go before the next case, or it would still push the camera about.
            block->DestroyNow();
        }
    }
}

/// Backed up to a wall or a car that stands close behind it, the camera rises over it and looks down at the car, rather
/// than coming in over the roof, which then fills the lower half of the picture.
TEST_F(VehicleCameraTest, RisesOverWhatStandsCloseBehindTheCarRatherThanComingInOverTheRoof) {
    const CarDimensions& size = CarCatalog::All().front().dimensions;
    const float tail = size.TailZ();
    // Half of each block's depth is already in its centre, so the near faces stand 0.05 m, 1 m and
    // 0.5 m behind the car. The last block is 60 m ahead, out of the way, and gives the
    // undisturbed view.
    const struct {
        const char* what;
        Vec3 center; // m, from the car
        Vec3 size;
        float farthest; // m from the eye to the car's body, at the least
    } cases[]{
        {"a tall wall just behind the bumper", {0.0f, 6.0f, tail - 0.55f}, {12.0f, 12.0f, 1.0f}, 2.5f},
        {"a garden wall a metre behind", {0.0f, 1.5f, tail - 1.5f}, {12.0f, 3.0f, 1.0f}, 2.5f},
        {"a van stopped behind it", {0.3f, 1.25f, tail - 3.0f}, {2.1f, 2.5f, 5.0f}, 2.5f},
        {"nothing", {0.0f, 0.0f, 60.0f}, {1.0f, 1.0f, 1.0f}, 3.0f},
    };
    const Bounds body{{-size.width / 2.0f, 0.0f, size.TailZ()}, {size.width / 2.0f, size.height, size.NoseZ()}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SceneObject& block = AddBlock(Start + test.center, test.size);
        RunFor(2.0);
        const Camera& eye = *rig->actualCamera;
        const Transform& car = this->car->GetTransform();
        // In the car's frame the distance can be taken to the nearest bodywork rather than to the
        // car's origin.
        const Vec3 at = car.InverseTransformPoint(eye.GetTransform().Position());
        EXPECT_GE(glm::distance(at, body.ClosestPoint(at)), test.farthest) << "m from the car";
        for (const Vec2& corner : {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f)}) {
            const Vec3 inBlock =
                block.GetTransform().InverseTransformPoint(eye.ViewportToWorld({corner, eye.nearClip}));
            EXPECT_FALSE(glm::all(glm::lessThan(glm::abs(inBlock), test.size / 2.0f)))
                << "near plane corner " << corner.x << ' ' << corner.y << " in it";
        }
        // The middle of the body and both ends of the roof line must be in the picture, so a view
        // of only part of the car fails.
        for (const Vec3& point :
             {body.Center(), Vec3(0.0f, size.height, size.TailZ()), Vec3(0.0f, size.height, size.NoseZ())}) {
            const Vec3 seen = eye.WorldToViewport(car.TransformPoint(point));
            EXPECT_TRUE(seen.z > eye.nearClip && glm::all(glm::greaterThan(Vec2(seen), Vec2(0.0f))) &&
                        glm::all(glm::lessThan(Vec2(seen), Vec2(1.0f))))
                << "the car at " << seen.x << ' ' << seen.y << " in the picture";
        }
        block.DestroyNow();
    }
}

/// A car that has come to rest on its tail or nose, or on its side: the view that follows its pitch runs through it
/// into the ground.
TEST_F(VehicleCameraTest, NeverPutsTheEyeInsideACarThatLiesAnyWayUp) {
    const CarDimensions& size = CarCatalog::All().front().dimensions;
    Freeze();
    // With the car marked as airborne the camera would keep its heading, and the view would not
    // follow these attitudes.
    car->isGrounded = true;
    for (const Vec3& attitude : {Vec3(-80.0f, 30.0f, 0.0f), Vec3(80.0f, 30.0f, 0.0f), Vec3(-60.0f, 0.0f, 90.0f),
                                 Vec3(0.0f, 0.0f, 180.0f), Vec3(-45.0f, 200.0f, 160.0f)}) {
        SCOPED_TRACE(fmt::format("{} {} {}", attitude.x, attitude.y, attitude.z));
        // The body is kinematic, so it holds this pose for the whole two seconds instead of
        // falling over.
        car->GetTransform().SetPose({Start + math::Up * 2.2f, math::Euler(attitude)});
        RunFor(2.0);
        const Camera& eye = *rig->actualCamera;
        const Transform& body = car->GetTransform();
        // The box is in the car's frame, so it needs no change for the different attitudes.
        const Bounds box{{-size.width / 2.0f, 0.0f, size.TailZ()}, {size.width / 2.0f, size.height, size.NoseZ()}};
        EXPECT_FALSE(box.Contains(body.InverseTransformPoint(eye.GetTransform().Position())));
        for (const Vec2& corner : {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f)}) {
            EXPECT_FALSE(box.Contains(body.InverseTransformPoint(eye.ViewportToWorld({corner, eye.nearClip}))))
                << "near plane corner " << corner.x << ' ' << corner.y << " in the car";
        }
    }
}

TEST_F(VehicleCameraTest, OnlyHardHitsShakeIt) {
    // The block is 1 m thick, so its near face is 3.5 m ahead of the car's origin.
    AddBlock(Start + Vec3(0.0f, 1.0f, 4.0f), {10.0f, 2.0f, 1.0f});
    // Puts the car back at the start, drives it at the block and returns the furthest that the
    // pivot strays from its rest position. The peak is kept over 60 frames because the shake
    // fades.
    const auto shakeAt = [&](float speed) {
        car->Rigid().Teleport({Start});
        car->Rigid().SetVelocity(math::Forward * speed);
        float furthest = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames();
            furthest = std::max(furthest, glm::length(rig->pivot->GetTransform().LocalPosition()));
        }
        return furthest;
    };
    EXPECT_EQ(shakeAt(4.0f), 0.0f);
    EXPECT_GT(shakeAt(15.0f), 0.5f);
    // The shake must die away completely and not leave the camera displaced.
    RunFor(2.0);
    EXPECT_LT(glm::length(rig->pivot->GetTransform().LocalPosition()), 0.01f);
}

TEST_F(VehicleCameraTest, ADragOrbitsWithoutAJumpUntilTheCarDrivesOff) {
    const float pitch = rig->GetTransform().EulerAngles().x;
    // A drag of 200 turns the view by 200 / 1000 of `orbitXSpeed`. It has no vertical part, so the
    // pitch must stay as it was.
    rig->OnDrag(CanvasPointer{.delta = {200.0f, 0.0f}});
    RunFor(3.0);
    EXPECT_NEAR(Heading(), 0.2f * rig->orbitXSpeed, 0.5f);
    EXPECT_NEAR(rig->GetTransform().EulerAngles().x, pitch, 0.5f);
    // Until here the car has stood still and the orbit has held for three seconds. Driving brings
    // the camera back behind the car.
    Hold("W", 4.0);
    EXPECT_NEAR(Heading(), 0.0f, 1.0f);
}

TEST_F(VehicleCameraTest, TheModeCycleSkipsWhatIsNotThereAndEveryModeShowsTheCar) {
    // One short press moves the cycle on by one step; the pause lets the new mode take over before
    // anything is measured.
    const auto next = [&] {
        Hold("C", 0.05);
        RunFor(0.2);
        return rig->cameraMode;
    };
    const auto showsCar = [&] {
        const Vec3 seen = rig->actualCamera->WorldToViewport(car->GetTransform().Position());
        // The depth is checked as well, because a point behind the eye can also project into the
        // picture.
        return seen.z > 0.0f && glm::distance(Vec2(seen), Vec2(0.5f)) < 0.45f;
    };
    // Before the other modes are switched on below, a press comes back to the chase view.
    EXPECT_EQ(next(), Mode::TPS);

    rig->useHoodCameraMode = rig->useWheelCameraMode = rig->useFixedCameraMode = true;
    rig->useCinematicCameraMode = rig->useTopCameraMode = true;
    // The hood camera sits 1 m ahead of the car's origin, which is the z offset expected in `FPS`.
    car->Object().AddChild("Hood", {0.0f, 1.1f, 1.0f}).AddComponent<Vexo_HoodCamera>();
    EXPECT_EQ(next(), Mode::FPS);
    EXPECT_NEAR(Offset().z, 1.0f, 0.05f);
    // The wheel mode is switched on too, but the test adds no wheel camera, so `FIXED` comes
    // straight after `FPS`. The last press wraps round to `TPS`.
    for (const Mode mode : {Mode::FIXED, Mode::CINEMATIC, Mode::TOP, Mode::TPS}) {
        EXPECT_EQ(next(), mode);
        EXPECT_TRUE(showsCar()) << static_cast<int>(mode);
    }
}

TEST_F(VehicleCameraTest, HandingOverToAnotherMainCameraIsAnnounced) {
    std::vector<Camera*> announced;
    Vexo_MainCameraProvider::OnMainCameraChanged.Add([&](Camera& camera) { announced.push_back(&camera); });
    SceneObject& other = SceneObject::Create("Other");
    other.SetTag(Vexo_MainCameraProvider::Tag);
    Camera& camera = other.AddComponent<Camera>();
    rig->ToggleCamera(false);
    // Leaves time for the change to be noticed while the tagged camera is the one still enabled.
    RunFrames(2);
    EXPECT_FALSE(rig->actualCamera->IsActiveAndEnabled());
    // Switched off before the rig returns, so that the two do not compete to be the main camera.
    other.SetActive(false);
    rig->ToggleCamera(true);
    RunFrames(2);
    // Exactly one announcement for each change, in order; repeating it every frame would make the
    // list longer.
    EXPECT_THAT(announced, testing::ElementsAre(&camera, rig->actualCamera.Get()));
}

} // namespace
} // namespace tolvane
