/*
 * Plays the change between driving and walking from end to end, in a running city with simulated
 * keys, clicks and fingers. The fixture parks the car on the runway, and its helpers press a key,
 * run frames and then read the state back from the mode controller, the walker and the car. Mode,
 * car and walker are looked up at each call, and the walker is read only after an exit. Most tests
 * go through the exit first, since the walker, its cameras and its buttons depend on it; the last
 * one spawns other cars beside the player's and checks their seated drivers.
 */
#include "vehicles/onfoot/OnFootModeController.h"

#include "content/cars/VehicleResources.h"
#include "engine/animation/IkRig.h"
#include "engine/camera/OrbitFollow.h"
#include "engine/camera/PanTilt.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/DriverCharacterRig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/behaviours/VehicleDriverBehaviour.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

/// The city, with the player's car at rest on the open runway, played through keys.
class OnFootModeTest : public JourneyTest {
protected:
    // The order matters: the car can be placed only once the city is there, and the closing second
    // lets it come to rest, because leaving is refused above a speed of 8.
    void SetUp() override {
        StartInGarage();
        DriveIntoCity();
        SetRatingAside();
        game->Place("RunwayStart");
        game->Run(1.0);
    }

    static OnFootModeController& Mode() { return *OnFootModeController::Instance(); }
    MainVehicleBehaviour& Car() const { return *game->Car(); }
    Vexo_CarControllerV4& Controller() const { return *Car().vehicleController; }
    // Dereferences the character unchecked, so call it, and the position helpers built on it, only
    // after the player has got out.
    static PlayerCharacterController& Walker() { return *Mode().Character(); }
    static Vec3 WalkerPosition() { return Walker().GetTransform().Position(); }
    /// The walker's highest point over the next frames, or `from` if it never rises above it.
    float HighestOver(int frames, float from) {
        // Starting from the given height keeps the result from falling below it, so a jump that
        // fails shows up as a rise of 0 and not as a negative number.
        float highest = from;
        for (int frame = 0; frame < frames; ++frame) {
            game->RunFrame();
            highest = std::max(highest, WalkerPosition().y);
        }
        return highest;
    }
    /// Where the walker stands, in the car's space.
    Vec3 WalkerBesideCar() const { return Car().GetTransform().InverseTransformPoint(WalkerPosition()); }

    void Hold(std::string_view key, double seconds) {
        game->Key(key, true);
        game->Run(seconds);
        game->Key(key, false);
        // One more frame after the release, so that the key is seen as up before the caller reads
        // positions or presses the next key.
        game->RunFrame();
    }

    // Waits up to a second for the mode to flip, then runs another second so that callers find the
    // walker settled. A failed ASSERT ends this helper only; the calling test goes on.
    void GetOut() {
        game->PressKey("E");
        ASSERT_TRUE(game->RunUntil([] { return Mode().IsOnFoot(); }, 1.0));
        game->Run(1.0);
    }

    // Works only with the walker close enough to the car to enter. It returns as soon as the mode
    // flips, so a caller that needs the car settled has to run more time itself.
    void GetIn() {
        game->PressKey("E");
        ASSERT_TRUE(game->RunUntil([] { return !Mode().IsOnFoot(); }, 2.0));
    }

    /// A wall on the ground where the walker would step out at that point of the car.
    SceneObject& BlockAt(const Vec3& local) const {
        SceneObject& wall = SceneObject::Create("Wall");
        Vec3 center = Car().GetTransform().TransformPoint(local);
        // Replaces the height that came from the local point: with 5 m of wall centred 1.5 m above
        // the car's origin, it reaches from 1 m below that origin to 4 m above, whatever the
        // point's own y. The caller destroys the wall.
        center.y = Car().GetTransform().Position().y + 1.5f;
        wall.GetTransform().SetPosition(center);
        wall.AddComponent<BoxCollider>().size = {1.2f, 5.0f, 1.2f};
        return wall;
    }

    // False when there is no driver at all as well as when the driver, or a parent of it, is
    // switched off.
    bool DriverShown() const {
        const Ref<DriverCharacterRig> driver = Car().vehicleDriverBehaviour->Driver();
        return driver && driver->Object().IsActiveInHierarchy();
    }
};

TEST_F(OnFootModeTest, TheDriverLeavesWalksJumpsAndGetsBackIntoACarThatDrivesAgain) {
    std::vector<bool> changes;
    // Added before the first exit so that no change is missed; the list is compared after one full
    // round trip.
    Mode().ModeChanged.Add(&Mode(), [&changes](bool onFoot) { changes.push_back(onFoot); });
    ASSERT_TRUE(DriverShown());
    EXPECT_THAT(game->Buttons(), testing::Contains("exitVehicleButton"));
    GetOut();

    // Out on the driver's side, with the engine off and the seat empty.
    EXPECT_NEAR(WalkerBesideCar().x, -2.0f, 0.3f);
    EXPECT_FALSE(Controller().engineRunning);
    EXPECT_FALSE(Controller().canControl);
    EXPECT_FALSE(DriverShown());
    EXPECT_TRUE(Mode().CanEnterNow());
    EXPECT_THAT(game->Buttons(), testing::IsSupersetOf({"cameraToggleButton", "onFootPauseButton"}));
    for (const char* thumbs : {"moveJoystick", "jumpButton"}) {
        EXPECT_THAT(game->Find(thumbs), testing::IsEmpty()) << "keys walk and jump, so there is no " << thumbs;
    }
    for (const char* driving : {"nitroButton", "driftButton", "fixButton", "pauseButton"}) {
        EXPECT_THAT(game->Buttons(), testing::Not(testing::Contains(driving))) << "a walker has no " << driving;
    }

    // The camera starts behind the walker, so W walks the way the car faces, at full speed.
    const Vec3 start = WalkerPosition();
    Hold("W", 1.0);
    const Vec3 walked = WalkerPosition() - start;
    // Over one second the distance in metres equals the mean speed, so it can be held against the
    // top speed directly. The 0.6 leaves room for speeding up and for the frame after the release.
    EXPECT_NEAR(glm::length(math::Flat(walked)), Walker().maxSpeed, 0.6f);
    // A cosine of 0.95 allows about 18 degrees to either side of the car's heading.
    EXPECT_GT(glm::dot(math::Normalized(math::Flat(walked)), Car().GetTransform().Forward()), 0.95f);
    EXPECT_FALSE(Mode().CanEnterNow());

    // A jump rises about a metre and comes down again.
    const float ground = WalkerPosition().y;
    game->PressKey("Space");
    const float highest = HighestOver(60, ground);
    EXPECT_NEAR(highest - ground, 1.06f, 0.12f);
    EXPECT_TRUE(Walker().Capsule()->IsGrounded());
    EXPECT_NEAR(WalkerPosition().y, ground, 0.05f);

    // As long as the walk away, which brings the walker back within reach of the door.
    Hold("S", 1.0);
    ASSERT_TRUE(Mode().CanEnterNow());
    // Kept across the ride: it shows that getting in switches the walker off, and later that the
    // second exit uses the same object and not a new one.
    const Ref<PlayerCharacterController> walker = Mode().Character();
    GetIn();
    EXPECT_TRUE(Controller().engineRunning);
    EXPECT_TRUE(Controller().canControl);
    EXPECT_TRUE(DriverShown());
    EXPECT_FALSE(walker->Object().IsActiveInHierarchy());

    Hold("W", 2.0);
    EXPECT_GT(Controller().speed, 10.0f);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Stopped again, the next exit brings the same walker back.
    game->Place("RunwayStart");
    // The car was doing more than 10, too fast to leave, so it is put back and given half a second
    // before the next exit.
    game->Run(0.5);
    GetOut();
    EXPECT_EQ(Mode().Character(), walker);
    EXPECT_EQ(game->Find("PlayerCharacterController").size(), 1u);
}

class OnFootByTouchTest : public OnFootModeTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, which starts the game.
    OnFootByTouchTest() { options.touch = true; }
};

TEST_F(OnFootByTouchTest, ThumbsWalkWithTheStickAndJumpWithTheButton) {
    game->Click("exitVehicleButton");
    ASSERT_TRUE(game->RunUntil([] { return Mode().IsOnFoot(); }, 1.0));
    game->Run(1.0);
    ASSERT_THAT(game->Find("moveJoystick"), testing::SizeIs(1));
    ASSERT_TRUE(Offers("jumpButton"));

    // The stick pushed up walks the walker away from the camera.
    const Vec3 start = WalkerPosition();
    const Vec2 knob = CanvasQuery::Find("moveJoystick").value().center;
    // The canvas counts y from the bottom, fingers count it from the top: on a screen 1080 high, a
    // knob at y 200 is touched at 880, and pushing it up by 100 means moving to 780.
    const Vec2 centre{knob.x, static_cast<float>(Screen::Height()) - knob.y}; // from the top left
    // The same finger number in all three phases makes them one drag; the stick stays pushed for
    // the whole second before the release.
    game->Finger(1, PointerPhase::Down, centre);
    game->Finger(1, PointerPhase::Move, centre - Vec2(0.0f, 100.0f));
    game->Run(1.0);
    game->Finger(1, PointerPhase::Up, centre - Vec2(0.0f, 100.0f));
    EXPECT_GT(glm::length(math::Flat(WalkerPosition() - start)), 0.5f * Walker().maxSpeed);

    game->Run(0.5);
    const float ground = WalkerPosition().y;
    game->Click("jumpButton");
    // 40 frames are enough to see the top of the jump; the landing isn't checked here.
    const float highest = HighestOver(40, ground);
    EXPECT_GT(highest - ground, 0.8f);
}

TEST_F(OnFootModeTest, EveryFrameOfLeavingTheCarAndGettingBackInIsSeenThroughACamera) {
    int framesWithout = 0;
    // Steps frame by frame and looks after each, since a single frame without a camera would go
    // unnoticed in a longer run. For the same reason the test presses E itself instead of using
    // the helpers, whose frames aren't watched. Two seconds are 120 frames, so both trips together
    // cover 480.
    const auto watch = [&](double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            game->RunFrame();
            framesWithout += Camera::Main() ? 0 : 1;
        }
    };
    // The second trip covers the exit with a walker that already exists.
    for (int trip = 0; trip < 2; ++trip) {
        game->PressKey("E");
        watch(2.0);
        ASSERT_TRUE(Mode().IsOnFoot());
        game->PressKey("E");
        watch(2.0);
        ASSERT_FALSE(Mode().IsOnFoot());
    }
    EXPECT_EQ(framesWithout, 0);
}

TEST_F(OnFootModeTest, TheWalkerStepsOutOnTheFirstFreeSideAndStaysInWhenNoneIsFree) {
    const Vec3 left = Mode().exitLocalOffset;
    // The other side is the exit offset mirrored in x: -2 becomes 2, with height and z unchanged.
    const Vec3 right{-left.x, left.y, left.z};
    const Vec3 behind{0.0f, left.y, -3.5f};
    const Vec3 ahead{0.0f, left.y, 3.5f};
    struct Case {
        std::vector<Vec3> blocked;
        std::optional<Vec3> expected;
    };
    // Each case blocks one more place, which pins down the order of the search: left, right,
    // behind, ahead. With all four blocked there is no expected place.
    for (const auto& [blocked, expected] :
         {Case{{left}, right}, Case{{left, right}, behind}, Case{{left, right, behind}, ahead},
          Case{{left, right, behind, ahead}, std::nullopt}}) {
        SCOPED_TRACE(blocked.size());
        std::vector<SceneObject*> walls;
        for (const Vec3& point : blocked) {
            walls.push_back(&BlockAt(point));
        }
        game->RunFrame();
        Mode().ExitVehicle();
        game->Run(0.5);
        if (expected) {
            ASSERT_TRUE(Mode().IsOnFoot());
            EXPECT_NEAR(WalkerBesideCar().x, expected->x, 0.3f);
            EXPECT_NEAR(WalkerBesideCar().z, expected->z, 0.3f);
            // Back in the seat before the walls go, because the next case has to start from inside
            // the car.
            GetIn();
            game->Run(0.5);
        } else {
            EXPECT_FALSE(Mode().IsOnFoot());
            // A refused exit must leave the car as it was, whereas a successful one stops the
            // engine.
            EXPECT_TRUE(Controller().engineRunning);
            EXPECT_TRUE(game->ShowsText("No safe ground on any side of the car"));
        }
        for (SceneObject* wall : walls) {
            wall->Destroy();
        }
    }
}

TEST_F(OnFootModeTest, ASpotOnTheCarItselfIsNoPlaceToStepOutTo) {
    // Mirrored, -0.4 becomes 0.4, which is still on the roof. Both sides are therefore turned down
    // and the walker ends up behind the car, at z -3.5.
    Mode().exitLocalOffset = {-0.4f, 0.4f, 0.3f}; // on the roof, either side
    Mode().ExitVehicle();
    game->Run(0.5);
    ASSERT_TRUE(Mode().IsOnFoot());
    EXPECT_NEAR(WalkerBesideCar().x, 0.0f, 0.3f);
    EXPECT_NEAR(WalkerBesideCar().z, -3.5f, 0.3f);
    // Near the height of the car's origin, so the walker stands on the ground and not on the roof.
    EXPECT_LT(WalkerPosition().y, Car().GetTransform().Position().y + 0.3f);
}

TEST_F(OnFootModeTest, LeavingIsRefusedWhileTheCarMovesOrTheGameIsPaused) {
    // The limit of 8 is inclusive and ignores the sign: -8 may leave, 8.01 may not. No frame runs
    // between setting the speed and asking, so the physics can't change it in between.
    Controller().speed = -8.0f; // reversing counts the same
    EXPECT_TRUE(Mode().CanExitNow());
    Controller().speed = 8.01f;
    EXPECT_FALSE(Mode().CanExitNow());

    Hold("W", 2.0);
    EXPECT_GT(Controller().speed, 8.0f);
    EXPECT_THAT(game->Buttons(), testing::Not(testing::Contains("exitVehicleButton")));
    game->PressKey("E");
    game->Run(0.2);
    EXPECT_FALSE(Mode().IsOnFoot());

    game->Place("RunwayStart");
    game->Run(0.5);
    Time::SetScale(0.0f);
    game->PressKey("E");
    game->Run(0.2);
    EXPECT_FALSE(Mode().IsOnFoot());
    // With time running again the same car at the same spot can be left, so it was the pause alone
    // that refused.
    Time::SetScale(1.0f);
    GetOut();
    EXPECT_TRUE(Mode().IsOnFoot());
}

TEST_F(OnFootModeTest, VSwitchesBetweenTheOrbitAndTheFirstPersonViewAndTheLookStaysWithinItsLimits) {
    GetOut();
    EXPECT_EQ(VirtualCamera::Live(), Mode().orbitCamera.Get());
    EXPECT_NEAR(Mode().orbitFollow->horizontal.value, Walker().GetTransform().EulerAngles().y, 0.5f);
    EXPECT_FLOAT_EQ(Mode().orbitFollow->vertical.value, 18.0f);

    game->PressKey("V");
    game->Run(0.5);
    ASSERT_TRUE(Mode().IsFirstPerson());
    EXPECT_TRUE(Walker().IsFirstPerson());
    EXPECT_EQ(VirtualCamera::Live(), Mode().firstPersonCamera.Get());
    for (const Ref<MeshRenderer>& head : Walker().headRenderers) {
        EXPECT_EQ(head->shadows, Shadows::Only); // the camera is inside it
    }

    // Far more than the range, so the tilt stops at its limit: looking up ends at -60, looking
    // down at 80.
    Mode().AddCameraLook(100.0f, 1000.0f);
    EXPECT_FLOAT_EQ(Mode().firstPersonPanTilt->tilt.value, -60.0f);
    Mode().AddCameraLook(0.0f, -2000.0f);
    EXPECT_FLOAT_EQ(Mode().firstPersonPanTilt->tilt.value, 80.0f);
    // Read once the looking is done, as the reference for the body's heading and for the orbit
    // camera further down.
    const float pan = Mode().firstPersonPanTilt->pan.value;
    Mode().AddCameraLook(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Mode().firstPersonPanTilt->pan.value, pan);

    // The body turns to where the camera looks, standing still.
    game->Run(0.5);
    // Compared as a difference of angles because headings wrap: 359 and 1 are 2 degrees apart, not
    // 358.
    EXPECT_NEAR(math::DeltaAngle(Walker().GetTransform().EulerAngles().y, pan), 0.0f, 1.0f);

    game->PressKey("V");
    game->Run(0.5);
    EXPECT_FALSE(Mode().IsFirstPerson());
    EXPECT_EQ(VirtualCamera::Live(), Mode().orbitCamera.Get());
    // The orbit takes over the first-person heading, so switching back doesn't swing the view
    // round.
    EXPECT_NEAR(math::DeltaAngle(Mode().orbitFollow->horizontal.value, pan), 0.0f, 0.01f);
    EXPECT_EQ(Walker().headRenderers.front()->shadows, Shadows::On);
    Mode().AddCameraLook(0.0f, 1000.0f);
    EXPECT_FLOAT_EQ(Mode().orbitFollow->vertical.value, -5.0f);
    Mode().AddCameraLook(0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(Mode().orbitFollow->vertical.value, 60.0f);

    GetIn();
    // From the driver's seat the key must not switch to the walker's view.
    game->PressKey("V");
    game->Run(0.2);
    EXPECT_FALSE(Mode().IsFirstPerson());
}

TEST_F(OnFootModeTest, EveryCarSeatsADriverWhoseHandsHoldTheWheelAsItTurns) {
    for (const VehicleEntry& entry : VehicleContainer::Instance()->Vehicles()) {
        SCOPED_TRACE(entry.DisplayName);
        const auto carTemplate = Resources::Load<ObjectTemplate>(entry.MainBehaviour.ResourcesPath());
        ASSERT_TRUE(carTemplate);
        auto& car = carTemplate->Instantiate<MainVehicleBehaviour>(
            {.pose = Pose::Facing(Car().GetTransform().Position() + Vec3(0.0f, 0.6f, 12.0f), 0.0f)});
        // Kinematic and with its controller off, the car neither falls nor drives away, and the
        // steering input set below stays as it was set.
        car.rigidbody->SetKinematic(true);
        car.vehicleController->SetEnabled(false);
        game->Run(0.3);

        const VehicleDriverBehaviour& seat = *car.vehicleDriverBehaviour;
        ASSERT_TRUE(seat.Driver());
        const IkRig& ik = *seat.Driver()->Ik();
        for (const int hand : {DriverCharacterRig::LeftHand, DriverCharacterRig::RightHand}) {
            const IkRig::Limb& arm = ik.limbs[hand];
            EXPECT_LT(glm::distance(arm.end->Position(), arm.target->Position()), 0.01f);
        }
        for (const int foot : {DriverCharacterRig::LeftFoot, DriverCharacterRig::RightFoot}) {
            const IkRig::Limb& leg = ik.limbs[foot];
            EXPECT_LT(glm::distance(leg.end->Position(), leg.target->Position()), 0.03f);
        }

        // Full right steer turns the wheel by 40 degrees, and the hands go with it.
        const Quat neutral = seat.steeringWheelPivot->LocalRotation();
        car.vehicleController->steerInput = 1.0f;
        game->Run(0.1);
        // The angle has no sign, so this checks how far the wheel turns, not which way.
        EXPECT_NEAR(math::Angle(neutral, seat.steeringWheelPivot->LocalRotation()), 40.0f, 0.5f);
        const IkRig::Limb& left = ik.limbs[DriverCharacterRig::LeftHand];
        EXPECT_LT(glm::distance(left.end->Position(), left.target->Position()), 0.01f);
        car.vehicleController->steerInput = 0.0f;
        game->Run(0.1);
        EXPECT_NEAR(math::Angle(neutral, seat.steeringWheelPivot->LocalRotation()), 0.0f, 0.1f);
        // Each car is spawned at the same spot, so this one goes first, with a frame in between.
        // The references into it must not be used after this.
        car.Object().Destroy();
        game->RunFrame();
    }
}

} // namespace
} // namespace tolvane
