/*
 * Drives the garage's orbit camera with simulated drags, focus calls, kicks and snaps, and reads
 * the result from the orbit component's yaw, pitch, radius and aim height. The fixture opens the
 * showroom, stops the idle turn and records the opening framing, so that expectations can be
 * written as differences from it or as fractions of its radius. How long a test runs against the
 * length of a focus or kick decides which phase it sees.
 */
#include "garage/garage/GarageOrbitCameraController.h"

#include "engine/camera/OrbitFollow.h"
#include "engine/scene/Transform.h"
#include "garage/garage/GarageTest.h"

namespace tolvane {
namespace {

constexpr Vec2 Middle{960.0f, 540.0f};

class GarageOrbitCameraControllerTest : public GarageTest {
protected:
    GarageOrbitCameraControllerTest() {
        OpenGarage();
        orbit = camera->orbitalFollow;
        // The showroom's slow turn would blur every reading but its own.
        camera->idleAutoRotateSpeed = 0.0f;
        defaults = {orbit->horizontal.value, orbit->vertical.value, orbit->radius, orbit->targetOffset.y};
    }

    /// Where the camera stands, in the car's space.
    Vec3 CameraFromCar() const {
        const Transform& car = garage->CurrentVehicleBehaviour()->GetTransform();
        return car.InverseTransformPoint(camera->GetTransform().Position());
    }

    float Yaw() const { return math::DeltaAngle(defaults.yaw, orbit->horizontal.value); }

    struct Framing {
        float yaw;
        float pitch;
        float radius;
        float aim;
    };

    Ref<OrbitFollow> orbit;
    Framing defaults{};
};

TEST_F(GarageOrbitCameraControllerTest, ADragTurnsTheCameraByItsSpeedsWithinTheHall) {
    // The expected yaw and pitch are changes in degrees: 100 pixels across give 20, so 0.2 a
    // pixel, and 50 pixels vertically give 6, so 0.12 a pixel.
    struct Case {
        bool invert;
        Vec2 drag;
        float yaw;
        float pitch;
    };
    // The garage carries the car with the finger vertically: dragging up lowers the camera.
    for (const Case& row : {Case{false, {100.0f, 0.0f}, 20.0f, 0.0f}, Case{true, {100.0f, 0.0f}, -20.0f, 0.0f},
                            Case{false, {0.0f, -50.0f}, 0.0f, 6.0f}}) {
        SCOPED_TRACE(testing::Message() << row.drag.x << " " << row.drag.y);
        camera->invertHorizontal = row.invert;
        orbit->horizontal.value = defaults.yaw;
        orbit->vertical.value = defaults.pitch;
        Drag(Middle, row.drag);
        EXPECT_NEAR(Yaw(), row.yaw, 0.01f);
        EXPECT_NEAR(orbit->vertical.value - defaults.pitch, row.pitch, 0.01f);
    }

    // At 0.12 degrees a pixel this asks for 240 degrees, far past either limit, so the pitch must
    // land exactly on the limit.
    Drag(Middle, {0.0f, -2000.0f});
    EXPECT_EQ(orbit->vertical.value, orbit->vertical.max);
    Drag(Middle, {0.0f, 2000.0f});
    EXPECT_EQ(orbit->vertical.value, orbit->vertical.min);
    EXPECT_GT(camera->GetTransform().Position().y, 0.3f);
}

TEST_F(GarageOrbitCameraControllerTest, EveryFramingKeepsTheCameraInsideTheHall) {
    struct Framing {
        Vec3 direction;
        float pitch;
        float zoom;
        float aim;
    };
    // The widest, lowest and highest that the screens ask for: wheels, neon, plate, the unlock shots.
    for (const Framing& row :
         {Framing{{1.0f, 0.0f, 0.22f}, 12.0f, 1.188f, -0.98f}, Framing{{0.8f, 0.0f, 0.6f}, 35.0f, 1.188f, -0.88f},
          Framing{{0.0f, 0.0f, -1.0f}, 8.0f, 1.1352f, -0.88f}, Framing{{0.45f, 0.0f, 1.0f}, 10.0f, 1.15f, 0.0f},
          Framing{{1.0f, 0.0f, -0.55f}, 0.0f, 0.72f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << row.pitch << " " << row.zoom << " " << row.aim);
        camera->FocusOnCar(row.direction, row.pitch, row.zoom, 0.6f, Ease::InOutCubic, row.aim);
        RunFor(0.7);
        // Then the player tilts all the way up and down.
        for (const float drag : {3000.0f, -3000.0f}) {
            Press(Middle);
            MoveTo(Middle + Vec2(0.0f, drag));
            const Vec3 eye = camera->GetTransform().Position();
            EXPECT_GT(eye.y, 0.25f);
            EXPECT_LT(eye.y, 4.8f);
            EXPECT_LT(glm::length(math::Flat(eye)), 9.0f);
            Release(Middle + Vec2(0.0f, drag));
        }
    }
}

TEST_F(GarageOrbitCameraControllerTest, AfterAFlickTheCameraCoastsAndComesToRest) {
    Press(Middle);
    MoveTo(Middle + Vec2(30.0f, 0.0f));
    // 6 degrees in one frame: 360 degrees a second, which dies away by e^(-8 t).
    EXPECT_NEAR(Yaw(), 6.0f, 0.01f);
    Release(Middle + Vec2(30.0f, 0.0f));
    RunFor(3.0);
    // Each frame keeps this share of the speed, so the coast is the series r + r^2 + ... = r / (1
    // - r) times the first frame's 6 degrees. With a damping of 8 and 60 frames a second, r is
    // about 0.875 and the coast about 42 degrees.
    const float rate = std::exp(-camera->inertiaDamping * static_cast<float>(frameSeconds));
    const float coast = 360.0f * static_cast<float>(frameSeconds) * rate / (1.0f - rate);
    EXPECT_NEAR(Yaw() - 6.0f, coast, 0.5f);
    // After three seconds the speed is down to about e^(-24) of its start, too little to change
    // the stored angle, so the comparison can be exact.
    const float rested = orbit->horizontal.value;
    RunFor(1.0);
    EXPECT_EQ(orbit->horizontal.value, rested);
}

TEST_F(GarageOrbitCameraControllerTest, AGestureThatBeginsOnTheUiNeverTurnsTheCamera) {
    ui.Tile("button").Size(200.0f, 120.0f).At({0.5f, 0.5f});
    Show();
    for (const int pointer : {Mouse, 0}) {
        SCOPED_TRACE(pointer);
        orbit->horizontal.value = defaults.yaw;
        // From the button out into the hall, and back from the hall over the button.
        Press(Middle, pointer);
        // The button reaches 100 to either side of its centre, so this leaves it; the gesture
        // still belongs to the UI.
        MoveTo(Middle + Vec2(200.0f, 0.0f), pointer);
        MoveTo(Middle + Vec2(400.0f, 0.0f), pointer);
        Release(Middle + Vec2(400.0f, 0.0f), pointer);
        EXPECT_EQ(Yaw(), 0.0f);
        Press(Middle + Vec2(400.0f, 0.0f), pointer);
        MoveTo(Middle, pointer);
        // Holding still lets the drag's speed run out, so the release adds no coast to the 400 *
        // 0.2 = 80 degrees.
        RunFor(0.5);
        Release(Middle, pointer);
        EXPECT_NEAR(Yaw(), -80.0f, 0.01f);
    }
}

TEST_F(GarageOrbitCameraControllerTest, AnIdleCameraTurnsSlowlyButNotDuringAFocus) {
    camera->idleAutoRotateSpeed = 10.0f;
    Click(Middle);
    const float start = orbit->horizontal.value;
    RunFor(2.9);
    EXPECT_EQ(orbit->horizontal.value, start);
    // Four seconds after the click the camera has turned 10 degrees at 10 a second, so the turn
    // began after three seconds of rest.
    RunFor(1.1);
    EXPECT_NEAR(math::DeltaAngle(start, orbit->horizontal.value), 10.0f, 0.5f);

    camera->FocusPitchZoom(20.0f, 1.0f, 2.0f);
    const float focused = orbit->horizontal.value;
    RunFor(1.9);
    EXPECT_EQ(orbit->horizontal.value, focused);
    // The turn is back 2.9 seconds after the focus began, so the three-second wait doesn't start
    // afresh when a focus ends.
    RunFor(1.0);
    EXPECT_NE(orbit->horizontal.value, focused);
}

TEST_F(GarageOrbitCameraControllerTest, AFocusFramesTheNamedSideAndAPressTakesTheCameraBackOut) {
    camera->FocusOnCar(math::Right, 12.0f, 0.5f, 1.0f, Ease::InOutCubic, 0.3f);
    EXPECT_TRUE(camera->IsFocusMoving());
    RunFor(1.1);
    EXPECT_FALSE(camera->IsFocusMoving());
    const Vec3 seen = CameraFromCar();
    EXPECT_GT(seen.x, 3.0f);
    EXPECT_NEAR(seen.z, 0.0f, 0.1f);
    EXPECT_NEAR(orbit->vertical.value, 12.0f, 1e-3f);
    // The zoom is a factor on the default radius and the aim an offset from the default height,
    // not absolute values.
    EXPECT_NEAR(orbit->radius, 0.5f * defaults.radius, 1e-3f);
    EXPECT_NEAR(orbit->targetOffset.y, defaults.aim + 0.3f, 1e-3f);

    camera->FocusOnCar(-math::Forward, 20.0f, 0.0f, 2.0f, Ease::Linear);
    // Halfway through a two-second focus, so yaw, pitch and radius are all still under way when
    // the press comes.
    RunFor(1.0);
    // A press stops the turn where it is, and brings radius and aim back within half a second.
    Press(Middle);
    const float stoppedYaw = orbit->horizontal.value;
    const float stoppedPitch = orbit->vertical.value;
    RunFor(0.5);
    Release(Middle);
    EXPECT_EQ(orbit->horizontal.value, stoppedYaw);
    EXPECT_EQ(orbit->vertical.value, stoppedPitch);
    EXPECT_NEAR(orbit->radius, defaults.radius, 1e-3f);
    EXPECT_NEAR(orbit->targetOffset.y, defaults.aim, 1e-3f);

    camera->FocusOnCar(math::Forward, 5.0f, 0.0f, 0.5f, Ease::OutQuad);
    RunFor(0.6);
    // A zoom of 0 is held at 0.05 of the default radius, so a focus can't put the camera on the
    // point it circles.
    EXPECT_NEAR(orbit->radius, 0.05f * defaults.radius, 1e-3f);
    EXPECT_GT(CameraFromCar().z, 0.0f);
    camera->FocusDefault(0.6f);
    RunFor(0.7);
    EXPECT_NEAR(orbit->vertical.value, defaults.pitch, 1e-3f);
    EXPECT_NEAR(orbit->radius, defaults.radius, 1e-3f);
    EXPECT_NEAR(orbit->targetOffset.y, defaults.aim, 1e-3f);
}

TEST_F(GarageOrbitCameraControllerTest, AKickDipsTheRadiusAndSpringsBack) {
    camera->PlayKick(2.0f, 1.0f);
    RunFor(0.25);
    // A strength of 2 takes the radius to about zero a quarter of the way through; at 0.65 seconds
    // it is past nine tenths, and once the full second is over it is exactly the default again.
    EXPECT_NEAR(orbit->radius, 0.0f, 0.05f);
    RunFor(0.4);
    EXPECT_GT(orbit->radius, defaults.radius * 0.9f);
    RunFor(0.4);
    EXPECT_FLOAT_EQ(orbit->radius, defaults.radius);

    // A zoom after a kick starts from where the kick began.
    camera->PlayKick(0.5f, 1.0f);
    RunFor(0.2);
    camera->FocusPitchZoom(defaults.pitch, 0.8f, 0.0f);
    RunFrames(2);
    EXPECT_NEAR(orbit->radius, 0.8f * defaults.radius, 1e-3f);
}

TEST_F(GarageOrbitCameraControllerTest, ASnapCutsToTheFramingAndHoldsOffTheDampingForThreeFrames) {
    const Vec3 damping = orbit->positionDamping;
    camera->SnapOnCar(-math::Right, 40.0f, 1.15f);
    // The pitch asked for is held to the upper limit, and the snap sets pitch and radius at once,
    // before a frame has run.
    EXPECT_EQ(orbit->vertical.value, orbit->vertical.max);
    EXPECT_NEAR(orbit->radius, 1.15f * defaults.radius, 1e-4f);
    EXPECT_EQ(orbit->positionDamping, math::Zero);
    RunFrames(2);
    EXPECT_EQ(orbit->positionDamping, math::Zero);
    EXPECT_LT(CameraFromCar().x, -3.0f);
    RunFrames();
    EXPECT_EQ(orbit->positionDamping, damping);
}

} // namespace
} // namespace tolvane
