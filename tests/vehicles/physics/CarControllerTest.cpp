/*
 * Drives simulated cars on a test track and compares their state, and that of their wheels, with
 * figures worked out beforehand. A test builds a TestTrack, often with a callback that changes the
 * car's fields, then places the car, holds keys or raises events, lets time run and reads the
 * result. Settings, ground materials, the scene manager and the events are reached globally, so a
 * change to them concerns every car in the test. The later tests cover the scene manager's lists
 * of cars and its slow motion, and the container that loads cars from templates.
 */
#include "TestTrack.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_Recorder.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {
namespace {

using Car = Vexo_CarControllerV4;
using Preset = TestTrack::Preset;

class CarControllerTest : public EngineTest {
protected:
    // A bare particle system is enough, because the tests look at whether it emits or plays and
    // not at what it draws.
    static std::shared_ptr<ObjectTemplate> Particles() {
        return ObjectTemplate::Create("Puffs", [](SceneObject& root) { root.AddComponent<ParticleSystem>(); });
    }

    // The callback writes no samples: the tests ask whether a source is playing, not what is
    // heard.
    static std::shared_ptr<SoundClip> Clip() {
        return std::make_shared<SoundClip>("Clip", SoundClip::Format{44100}, [](std::span<float>) {});
    }
};

TEST_F(CarControllerTest, PresetsClampForGoodAndSpareCarsThatIgnoreThem) {
    TestTrack track(VehicleID::Supra);
    Car& car = *track.car;
    // The control for this test: it sees the same preset changes but must keep its own values.
    const Car& aloof = track.AddCar(VehicleID::Supra, [](Car& other) { other.overrideBehavior = true; });
    auto& presets = Vexo_Core::Settings().behaviorTypes;
    // Appended at index 2, which makes 3 the first index past the end for the loop below.
    presets.emplace_back().antiRollFrontHorizontalMinimum = 1e5f;
    const float rearBar = car.antiRollRearHorizontal;

    Vexo::SetBehavior(2);
    EXPECT_EQ(car.FrontLeftWheelCollider->WheelCollider().sidewaysFriction.asymptoteValue, 0.75f);
    track.Select(Preset::Drift);
    EXPECT_EQ(car.gearShiftingDelay, 0.15f);
    // Drift was chosen after the preset that raised this value, yet 1e5 remains: the clamp
    // overwrites the car's own field, and choosing another preset does not bring the old value
    // back.
    EXPECT_EQ(car.antiRollFrontHorizontal, 1e5f);
    EXPECT_EQ(car.antiRollRearHorizontal, rearBar);
    EXPECT_TRUE(car.IsDriftBehaviorActive());
    EXPECT_FALSE(aloof.IsDriftBehaviorActive());
    EXPECT_GT(aloof.gearShiftingDelay, 0.15f);

    for (const int none : {-1, 3}) {
        Vexo::SetBehavior(none);
        EXPECT_FALSE(car.IsDriftBehaviorActive());
    }
    Vexo_Settings::ResetInstance();
    EXPECT_EQ(Vexo_Core::Settings().selectedBehaviorType()->behaviorName, "Balanced") << "the asset is untouched";
}

TEST_F(CarControllerTest, TheShippedTablesHoldBothPresetsAndTheSurfaces) {
    VehicleResources::RegisterPhysics();
    const Vexo_Settings& settings = Vexo_Core::Settings();
    std::vector<std::pair<std::string, bool>> presets;
    for (const Vexo_Settings::BehaviorType& preset : settings.behaviorTypes) {
        presets.emplace_back(preset.behaviorName, preset.applyExternalWheelFrictions);
    }
    // The order matters as well as the content, because SetBehavior picks a preset by its index.
    EXPECT_THAT(presets, testing::ElementsAre(std::pair("Balanced", false), std::pair("Drift", true)));
    EXPECT_FALSE(settings.lockAndUnlockCursor) << "the game shows its own pointer";

    std::vector<std::string> surfaces;
    for (const Vexo_GroundMaterials::GroundMaterialFrictions& surface : Vexo_Core::GroundMaterials().frictions) {
        surfaces.push_back(surface.groundMaterial->name + (surface.forDrift ? " for drifting" : ""));
    }
    // A wheel's groundIndex counts through this table, so a row inserted in the middle would shift
    // the indices that other tests expect.
    EXPECT_THAT(surfaces, testing::ElementsAre("Asphalt", "Grass", "Dirt", "Drift for drifting"));
}

TEST_F(CarControllerTest, OnlyTheDrivenCarObeysAndALockedOneHoldsItsHandbrake) {
    TestTrack track(VehicleID::Supra);
    Car& locked = track.AddCar(VehicleID::RX7, [](Car& car) { car.canControl = false; });
    Car& external = track.AddCar(VehicleID::M4, [](Car& car) { car.externalController = true; });
    // The cars are moved 10 m apart so that they do not stand inside each other.
    locked.Rigid().Teleport({{10.0f, 0.0f, 0.0f}});
    external.Rigid().Teleport({{20.0f, 0.0f, 0.0f}});
    // Set from outside, this must survive a second in which D is held for the driven car.
    external.steerInput = -0.5f;

    Vexo_Events::OnLowBeamHeadlights();
    track.Drive("WD", 1.0);
    EXPECT_TRUE(track.car->lowBeamHeadLightsOn);
    EXPECT_FALSE(locked.lowBeamHeadLightsOn || external.lowBeamHeadLightsOn);
    EXPECT_EQ(std::tuple(locked.throttleInput, locked.steerInput, locked.handbrakeInput), std::tuple(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(std::pair(external.throttleInput, external.steerInput), std::pair(0.0f, -0.5f));

    track.car->SetEnabled(false);
    // A car that still listened would switch its lights back off, so lights that stay on show that
    // a disabled car no longer hears the event.
    Vexo_Events::OnLowBeamHeadlights();
    EXPECT_TRUE(track.car->lowBeamHeadLightsOn);
}

TEST_F(CarControllerTest, TheEngineStartsAfterASecondAndStopsWhenTheTankIsDry) {
    TestTrack track(VehicleID::Supra, [](Car& car) { car.RunEngineAtAwake = false; });
    Car& car = *track.car;
    track.Drive("W", 0.5);
    Vexo_Events::OnStartStopEngine();
    // W is still held from the Drive above, so the car stands still here for want of a running
    // engine, not of throttle. The next run ends 2.4 s after the start request, which leaves about
    // 1.4 s of driving.
    track.Run(0.9);
    EXPECT_LT(track.Speed(), 0.1f);
    track.Run(1.5);
    EXPECT_GT(track.Speed(), 10.0f);

    car.useFuelConsumption = true;
    car.fuelTank = 0.01f;
    track.Run(2.0);
    EXPECT_FALSE(car.engineRunning);
    // The throttle reads zero although W is still down, because the engine has stopped.
    EXPECT_EQ(car.throttleInput, 0.0f);
    EXPECT_LT(car.engineRPM, 100.0f);
}

TEST_F(CarControllerTest, AMissingGearTableIsBuiltAndAnImpossibleCountIsClamped) {
    for (const auto& [asked, built] : {std::pair(6, 6), std::pair(0, 1), std::pair(12, 8)}) {
        // Each count gets a new world and an empty log, so that the number of messages below
        // belongs to this case alone.
        RestartEngine();
        log.Clear();
        TestTrack track(VehicleID::Supra, [count = asked](Car& car) {
            car.gears.clear();
            car.totalGears = count;
            car.maxspeed = 240.0f;
            car.finalRatio = 3.23f;
        });
        track.Drive("W", 2.0);
        ASSERT_EQ(std::ssize(track.car->gears), built);
        // A count that can be built as asked is silent; one that had to be changed, 0 to 1 or 12
        // to 8, is reported once.
        EXPECT_EQ(log.Count("gears"), asked == built ? 0 : 1);
        EXPECT_GT(track.Speed(), 3.0f);
        if (asked == 6) {
            EXPECT_EQ(track.car->gears[0].targetSpeedForNextGear, 30);
            // 7000 rpm divided by 0.85 times 3.23 turns the wheel about 2550 times a minute. At
            // 2.105 m a turn that makes 322 km/h, which replaces the 240 set above.
            EXPECT_NEAR(track.car->maxspeed, 322.0f, 0.1f); // 0.335 m, 7000 rpm, 0.85 and 3.23
        }
    }
}

TEST_F(CarControllerTest, AManualBoxHitsTheLimiterAndShiftsOnRequest) {
    TestTrack track(VehicleID::Supra, [](Car& car) { car.automaticGear = false; });
    Car& car = *track.car;
    track.Hold("W");
    // RunUntil returns the seconds that it took, or the limit if the condition was not met, so
    // less than 8 means that the limiter cut in.
    EXPECT_LT(track.RunUntil([&] { return car.cutGas; }, 8.0), 8.0f);
    EXPECT_EQ(car.currentGear, 0);

    Vexo_Events::OnGearShiftUp();
    Vexo_Events::OnGearShiftUp();
    track.Run(0.5);
    EXPECT_EQ(car.currentGear, 1) << "the second request came during the change";

    Vexo_Events::OnNGear(true);
    // W stays held in neutral, so a car still connected to its engine would gain more than the 1
    // km/h allowed.
    const float speed = track.Speed();
    track.Run(0.5);
    EXPECT_LT(track.Speed(), speed + 1.0f);
    Vexo_Events::OnNGear(false);
    car.GearShiftTo(-1);
    track.Run(0.5);
    // Reverse has no index of its own: the gear reads 0, as in first, and the direction tells the
    // two apart.
    EXPECT_EQ(std::pair(car.currentGear, car.direction), std::pair(0, -1));
}

TEST_F(CarControllerTest, NitrousBoostsWhileItLastsAndComesBackAfterARest) {
    TestTrack track(VehicleID::Supra, [](Car& car) { car.useNOS = true; });
    Car& car = *track.car;
    const auto inputs = std::make_shared<Vexo_Inputs>(Vexo_Inputs{.throttleInput = 1.0f});
    // The car shares this object, so later writes to inputs reach it without another call.
    car.OverrideInputs(inputs);
    track.Place({}, 120.0f);
    track.Run(0.5);
    // Taken at speed and without boost, as the base for the ratio below.
    const float plain = car.RearLeftWheelCollider->WheelCollider().motorTorque;
    inputs->boostInput = 1.0f;
    track.Run(0.1);
    EXPECT_NEAR(car.RearLeftWheelCollider->WheelCollider().motorTorque / plain, 2.0f, 0.1f);
    track.Run(0.3);
    // The boost has now been on for 0.1 + 0.3 = 0.4 s, which used about 10, or 25 a second.
    EXPECT_NEAR(car.NoS, 90.0f, 1.0f);

    // boostInput is left at 1, yet at this throttle the car drops the boost, and the rest before
    // refilling begins.
    inputs->throttleInput = 0.7f;
    // Just under 3 s of rest still adds nothing. One second later the missing 10 are back, so the
    // refill starts after about 3 s.
    track.Run(2.9);
    EXPECT_EQ(car.boostInput, 0.0f);
    EXPECT_NEAR(car.NoS, 90.0f, 1.0f);
    track.Run(1.0);
    EXPECT_NEAR(car.NoS, 100.0f, 0.5f);
}

TEST_F(CarControllerTest, AWheelFiltersItsCommands) {
    TestTrack track(VehicleID::Supra);
    Car& car = *track.car;
    Vexo_WheelCollider& left = *car.FrontLeftWheelCollider;
    Vexo_WheelCollider& right = *car.FrontRightWheelCollider;
    track.Place({}, 25.0f);

    // Slip and strength are set by hand and no time runs between the calls, so the simulation
    // cannot overwrite them and the results can be compared exactly.
    car.TCSStrength = left.wheelSlipAmountForward = 0.5f;
    left.ApplyMotorTorque(1000.0f);
    EXPECT_FLOAT_EQ(left.WheelCollider().motorTorque, 562.5f);
    // A torque this close to zero is not passed on.
    right.ApplyMotorTorque(-0.8f);
    EXPECT_EQ(right.WheelCollider().motorTorque, 0.0f);

    // A slip that just reaches the threshold is enough: the brake is let go completely, not merely
    // eased.
    left.wheelHit.forwardSlip = -car.ABSThreshold;
    left.ApplyBrakeTorque(900.0f);
    EXPECT_EQ(left.WheelCollider().brakeTorque, 0.0f);
    EXPECT_TRUE(car.ABSAct);

    left.toe = 1.0f;
    for (Vexo_WheelCollider* wheel : {&left, &right}) {
        wheel->ackermanTrackWidth = 1.5f;
        wheel->ApplySteering(1.0f, 40.0f);
    }
    // In a right turn the left wheel follows the wider circle and so steers less than the right
    // one, 36.84 against 46.12 degrees. The toe of 1 degree is added afterwards.
    EXPECT_NEAR(left.WheelCollider().steerAngle, 36.84f + 1.0f, 0.01f);
    EXPECT_NEAR(right.WheelCollider().steerAngle, 46.12f, 0.01f);
}

TEST_F(CarControllerTest, TheGroundUnderAWheelChoosesItsSurface) {
    TestTrack track(VehicleID::Supra);
    Vexo_GroundMaterials& table = Vexo_Core::GroundMaterials();
    const Vexo_WheelCollider& wheel = *track.car->RearLeftWheelCollider;

    // Grass on the left of a terrain, and on its right a layer that the table does not know.
    auto& terrain = SceneObject::Create("Terrain").AddComponent<TerrainCollider>();
    terrain.GetTransform().SetPosition({100.0f, 1.0f, 0.0f});
    terrain.material = SurfaceMaterial::Named("Meadow");
    // One row of two cells with three layers each. On the left layer 0 leads with 0.6; on the
    // right layer 2 leads with 0.9, and layer 1 has just 0.1.
    terrain.data = std::make_shared<TerrainData>(
        TerrainData{{40.0f, 40.0f}, 2, 2, {0, 0, 0, 0}, {2, 1, 3, {0.6f, 0.4f, 0.0f, 0.0f, 0.1f, 0.9f}}});
    // Layer 0 maps to surface 1 and layer 1 to surface 2. Layer 2 has no entry, so on the right
    // the strongest known layer, layer 1, must win despite its 0.1.
    table.terrainFrictions = {{terrain.material, {{1}, {2}}}};
    // Destroyed at once and then asked for again, so that a new manager starts with the terrain
    // and its table already in place.
    Vexo_Core::VexoSceneManager()->Object().DestroyNow();
    Vexo_Core::VexoSceneManager();
    track.AddBlock({-100.0f, 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}).material = SurfaceMaterial::Named("Dirt");
    track.AddBlock({-200.0f, 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}).material = SurfaceMaterial::Named("Marble");

    // At 140.7 the middle of the car is past the terrain's edge at 140 while its left wheel is
    // still on the last strip. Marble is not in the table and falls back to surface 0.
    for (const auto& [x, index] : {std::pair(110.0f, 1), {130.0f, 2}, {140.7f, 2}, {-100.0f, 2}, {-200.0f, 0}}) {
        track.Place({{x, 1.0f, x > 0.0f ? 20.0f : 0.0f}});
        track.Run(0.1);
        EXPECT_EQ(wheel.groundIndex, index) << x;
        EXPECT_FLOAT_EQ(wheel.WheelCollider().forwardFriction.stiffness,
                        table.Surface(index).forwardStiffness * wheel.forwardGrip);
    }

    table.frictions.clear();
    table.frictions.shrink_to_fit(); // nothing of the old table is left to be read by mistake
    // The wheel last stood on surface 0, an index that the emptied table no longer has.
    track.Place({});
    track.Drive("WD", 3.0);
    EXPECT_GT(track.Speed(), 10.0f) << "an empty table is plain ground";
}

TEST_F(CarControllerTest, SpikesFlattenATyreOnceUntilItIsInflated) {
    TestTrack track(VehicleID::Supra);
    Vexo_Core::GroundMaterials().frictions.push_back(
        {.groundMaterial = SurfaceMaterial::Named("Spikes"), .deflate = true});
    // The strip covers x from -1.3 to -0.3, so it lies under the left wheels and clear of the
    // right ones. Its top is 1 cm above the ground.
    track.AddBlock({-0.8f, 0.0f, 20.0f}, {1.0f, 0.02f, 5.0f}).material = SurfaceMaterial::Named("Spikes");
    Vexo_WheelCollider& left = *track.car->FrontLeftWheelCollider;
    const float radius = left.WheelCollider().radius;
    track.Place({}, 60.0f);
    track.Run(2.0);
    // The tyre stays on the strip for many steps, about 0.3 s at 60 km/h. Deflating twice would
    // already give 0.64 of the radius.
    EXPECT_FLOAT_EQ(left.WheelCollider().radius, 0.8f * radius);
    EXPECT_FALSE(track.car->FrontRightWheelCollider->deflated);
    left.Inflate();
    EXPECT_EQ(left.WheelCollider().radius, radius);
}

TEST_F(CarControllerTest, ASkidSmokesAndSquealsUntilItEnds) {
    TestTrack track(VehicleID::Supra, [](Car&) {
        // Surface 0 is what a wheel reports where no listed material lies under it, so a skid on
        // the bare track uses its particles and sound.
        Vexo_Core::GroundMaterials().frictions[0].groundParticles = Particles();
        Vexo_Core::GroundMaterials().frictions[0].groundSound = Clip();
    });
    const Vexo_WheelCollider& wheel = *track.car->RearLeftWheelCollider;
    track.Place({}, 80.0f);
    track.Drive(" ", 0.6);
    EXPECT_TRUE(wheel.allWheelParticles[0]->emission.enabled);
    EXPECT_TRUE(wheel.audioSource->IsPlaying());
    EXPECT_GT(wheel.audioSource->volume, 0.2f);
    // Driving with no keys releases the handbrake and leaves time for the squeal to stop.
    track.Drive("", 1.5);
    EXPECT_FALSE(wheel.allWheelParticles[0]->emission.enabled);
    EXPECT_FALSE(wheel.audioSource->IsPlaying());
}

TEST_F(CarControllerTest, TheVisibleWheelRollsAndSteersAboutItsOwnMiddle) {
    TestTrack track(VehicleID::Supra, [](Car& car) {
        car.FrontLeftWheelTransform->Object().AddComponent<MeshRenderer>().mesh =
            std::make_shared<Mesh>(Mesh::Sphere(0.3f));
    });
    const Transform& model = *track.car->FrontLeftWheelTransform;
    track.Drive("D", 1.0);
    // Without throttle the car still faces along z, so the yaw of the model in the world equals
    // the steering angle.
    EXPECT_NEAR(math::Yaw(model.Forward()), track.car->FrontLeftWheelCollider->WheelCollider().steerAngle, 1.0f);
    // The middle of the wheel stays one radius above the ground; turning about a point off its
    // middle would lift or lower it.
    EXPECT_NEAR(model.Position().y, 0.335f, 0.002f);

    track.Drive("", 1.0);
    track.Place({}, 10.0f);
    // Remembers which part of the model is on top now, in the model's own space, to find it again
    // after the wheel has rolled.
    const Vec3 top = model.InverseTransformDirection(math::Up);
    track.Run(0.1);
    // 10 km/h is 2.78 m/s, which turns a wheel of 0.335 m by about 0.83 rad in 0.1 s. The sine of
    // that is 0.74, and rolling backwards would make it negative.
    EXPECT_GT(model.TransformDirection(top).z, 0.6f) << "its top moves forwards";
}

TEST_F(CarControllerTest, ACrashIsAnnouncedHeardAndSeenButANudgeIsNot) {
    TestTrack track(VehicleID::Supra);
    Vexo_Core::Settings().crashClips = {Clip()};
    Vexo_Core::Settings().contactParticles = Particles();
    Vexo_Core::VexoSceneManager()->RegisterPlayer(*track.car);
    int crashes = 0;
    Vexo_Events::OnVexoPlayerCollision.Add([&](Car&, const Collision&) { ++crashes; });
    track.AddBlock({0.0f, 1.0f, 4.0f}, {20.0f, 2.0f, 1.0f});

    // The first run touches the wall too slowly to count. Placing the car again gives the second
    // run the same distance, so speed is what differs.
    track.Place({}, 15.0f);
    track.Run(0.6);
    EXPECT_EQ(crashes, 0);
    track.Place({}, 50.0f);
    track.Run(0.6);
    // Exactly one: the contacts that follow the impact while the car is against the wall must not
    // be announced as further crashes.
    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(track.car->crashSound && track.car->crashSound->IsPlaying());
    EXPECT_EQ(std::ranges::count_if(track.car->contactSparkeList, &ParticleSystem::IsPlaying), 1);
    EXPECT_FALSE(track.car->damage.repaired);
}

TEST_F(CarControllerTest, WithoutClipsASoundIsSkippedAndLeavesNothingBehind) {
    TestTrack track(VehicleID::Supra, [](Car& car) {
        car.RunEngineAtAwake = false;
        car.useTurbo = true;
    });
    Car& car = *track.car;
    // The test means nothing if clips are present, so it stops here in that case.
    ASSERT_TRUE(Vexo_Core::Settings().gearShiftingClips.empty() && Vexo_Core::Settings().crashClips.empty());
    Vexo_Core::GroundMaterials().frictions.push_back(
        {.groundMaterial = SurfaceMaterial::Named("Spikes"), .deflate = true});
    track.AddBlock({-0.8f, 0.0f, 60.0f}, {1.0f, 0.02f, 5.0f}).material = SurfaceMaterial::Named("Spikes");
    track.AddBlock({0.0f, 1.0f, 150.0f}, {20.0f, 2.0f, 1.0f});

    Vexo_Events::OnStartStopEngine();
    track.Drive("W", 12.0); // starts, shifts, runs over the spikes and into the wall
    ASSERT_TRUE(car.engineRunning);
    // Gears count from 0, so 2 is third gear and the car has changed up at least twice without a
    // shifting clip.
    EXPECT_GE(track.extremes.gear, 2);
    EXPECT_LT(track.Position().z, 150.0f) << "it has hit the wall";
    EXPECT_TRUE(car.FrontLeftWheelCollider->deflated);
    car.FrontLeftWheelCollider->Inflate();
    // These are objects that would hold a sound played once. With no clip to play, none may be
    // left under the car.
    for (const char* once : {"Engine Start AudioSource", "Gear Shifting AudioSource", "Crash Sound AudioSource",
                             "Bump Sound AudioSource"}) {
        EXPECT_FALSE(car.Object().FindDescendant(once)) << once;
    }
    EXPECT_FALSE(car.gearShiftingSound || car.crashSound);
}

TEST_F(CarControllerTest, ACarOnItsRoofIsRightedAfterThreeSeconds) {
    TestTrack track(VehicleID::Supra);
    // Rolled by 180 degrees and raised so that the roof does not start inside the ground. The
    // heading of 70 is there to check that righting the car keeps it.
    track.Place({{0.0f, 1.4f, 0.0f}, math::Euler(0.0f, 70.0f, 180.0f)});
    track.Run(2.8);
    EXPECT_LT(track.car->GetTransform().Up().y, 0.0f);
    track.Run(3.0);
    EXPECT_GT(track.car->GetTransform().Up().y, 0.99f);
    EXPECT_NEAR(track.Heading(), 70.0f, 3.0f);
    EXPECT_TRUE(track.car->isGrounded);
}

TEST_F(CarControllerTest, PausingInADriftStoresNoPush) {
    TestTrack track(VehicleID::Supra);
    track.Select(Preset::Drift);
    track.Place({}, 80.0f);
    track.Drive("WD", 2.0);
    // Waits for a drift at full throttle, the state in which a push would be applied and could
    // pile up.
    ASSERT_LT(track.RunUntil([&] { return track.car->driftingNow && track.car->throttleInput == 1.0f; }, 2.0), 2.0f);
    const Vec3 before = track.car->Rigid().Velocity();
    // Frames go on while physics stands still. A push added in each of them would be released all
    // at once in the first step after the pause.
    Time::SetScale(0.0f);
    track.Run(10.0);
    Time::SetScale(1.0f);
    // Short enough that normal driving changes the velocity little, so a larger jump must come
    // from the pause.
    track.Run(0.03);
    EXPECT_LT(glm::distance(track.car->Rigid().Velocity(), before), 1.2f);
}

TEST_F(CarControllerTest, WheelsAreBuiltToFitTheirModels) {
    SceneObject& root = SceneObject::Create("Car", false);
    auto& car = root.AddComponent<Car>();
    car.Reset();
    // With the car turned, confusing world and local positions would put the wheels visibly in the
    // wrong place.
    root.GetTransform().SetEulerAngles({0.0f, 40.0f, 0.0f});
    float z = 0.0f;
    for (Ref<Transform>* slot : {&car.FrontLeftWheelTransform, &car.FrontRightWheelTransform,
                                 &car.RearLeftWheelTransform, &car.RearRightWheelTransform}) {
        // Called with none, one, two and three models in place, and each time it must build
        // nothing rather than a part of the set.
        car.CreateWheelColliders();
        EXPECT_FALSE(car.FrontLeftWheelCollider) << "not while a model is missing";
        // z grows by one for each model, so a collider fitted to the wrong wheel would be at least
        // a metre off.
        auto& model = root.AddChild("Model", {0.8f, 0.4f, z++}).AddComponent<MeshRenderer>();
        model.mesh = std::make_shared<Mesh>(Mesh::Sphere(0.4f));
        *slot = model.GetTransform();
    }
    car.CreateWheelColliders();
    EXPECT_NEAR(car.RearRightWheelCollider->WheelCollider().radius, 0.4f, 0.01f);
    EXPECT_LT(
        glm::distance(car.RearRightWheelCollider->GetTransform().Position(), car.RearRightWheelTransform->Position()),
        0.01f);
}

using SceneManagerTest = EngineTest;

TEST_F(SceneManagerTest, TheLastCarThatIsNotExternalBecomesThePlayers) {
    Vexo_SceneManager& manager = *Vexo_SceneManager::Instance();
    // Set before the cars exist, so that each one gets its recorder as it registers.
    manager.useRecord = true;
    int changes = 0;
    Vexo_Events::OnVehicleChanged.Add([&] { ++changes; });
    TestTrack track(VehicleID::Supra);
    Car& second = track.AddCar(VehicleID::RX7);
    track.AddCar(VehicleID::M4, [](Car& car) { car.externalController = true; });
    RunFor(0.1);
    EXPECT_EQ(manager.activePlayerVehicle, &second);
    EXPECT_EQ(manager.allVehicles.size(), 2u);
    EXPECT_EQ(manager.allRecorders.size(), 2u);
    // One change for the first car and one for the second; the external car causes none.
    EXPECT_EQ(changes, 2);

    manager.DeRegisterPlayer();
    EXPECT_FALSE(second.canControl);
    RunFrames();
    // The same car returns after a spell with no player, so the change is judged against the last
    // car driven and not against the empty slot.
    manager.RegisterPlayer(second, true);
    RunFrames();
    EXPECT_EQ(changes, 2) << "it is the same car";

    second.Object().Destroy();
    RunFor(0.1);
    // The other car is still listed, but it is not made the player's in place of the destroyed
    // one.
    EXPECT_FALSE(manager.activePlayerVehicle);
    EXPECT_EQ(manager.allVehicles.size(), 1u);
    ASSERT_EQ(manager.allRecorders.size(), 1u);
    EXPECT_EQ(manager.allRecorders[0]->CarController(), track.car.Get());
}

TEST_F(SceneManagerTest, ATransportedCarStandsStill) {
    TestTrack track(VehicleID::Fenyr);
    track.Place({}, 300.0f);
    Vexo_SceneManager::Instance()->Transport(track.car.Get(), {50.0f, 0.0f, 50.0f}, math::Euler(0.0f, 90.0f, 0.0f));
    track.Run(2.0);
    // At 300 km/h the car would cover over 160 m in these 2 s, so speed kept through the move
    // would show at once.
    EXPECT_LT(glm::distance(track.Position(), Vec3(50.0f, 0.0f, 50.0f)), 0.02f);
    EXPECT_EQ(track.car->currentGear, 0);
}

TEST_F(SceneManagerTest, SlowMotionNeverRestartsAPausedGameNorOutlastsItsKey) {
    // Asking for the instance creates the manager, which must exist before the events are raised.
    Vexo_SceneManager::Instance();
    Vexo_Events::OnSlowMotion(true);
    EXPECT_EQ(Time::Scale(), 0.2f);
    Time::SetScale(0.0f);
    // With the game paused, neither pressing nor releasing the key may touch the scale.
    for (const bool pressed : {false, true, false}) {
        Vexo_Events::OnSlowMotion(pressed);
        RunFrames();
        EXPECT_EQ(Time::Scale(), 0.0f);
    }
    Time::SetScale(0.2f); // a menu that puts back what it found
    RunFrames();
    // The key was released during the pause, so a slow scale put back afterwards must not stay.
    EXPECT_EQ(Time::Scale(), 1.0f);
}

using VehicleContainerTest = EngineTest;

TEST_F(VehicleContainerTest, ACarSpawnedFromItsTemplateIsWiredToItselfAndDrives) {
    TestTrack track(VehicleID::Supra);
    VehicleResources::RegisterCars([](SceneObject& root, const CarSpec& spec) { CarChassis::Build(root, spec); });
    const Ref<MainVehicleBehaviour> original = Await(VehicleContainer::Instance()->LoadTemplateAsync(VehicleID::G63));
    // Placed 30 m aside and facing along x, so that driving off shows as a growing x.
    const MainVehicleBehaviour& copy = Instantiate(*original, {.pose = Pose::Facing({30.0f, 0.0f, 0.0f}, 90.0f)});
    track.Drive("W", 2.0);
    EXPECT_EQ(copy.vehicleID, VehicleID::G63);
    EXPECT_EQ(copy.Object().Tag(), "Vehicle");
    EXPECT_GT(copy.rigidbody->Position().x, 35.0f);
    // Driving the copy must not move the template that it was made from.
    EXPECT_EQ(original->rigidbody->Position(), math::Zero);
}

TEST_F(VehicleContainerTest, MissingCarsAndNamesAreLoggedAndNeverShowTheId) {
    VehicleContainer container;
    container.vehicles = {{VehicleID::RX7, "First"}, {VehicleID::RX7, "Second"}, {VehicleID::M4, " \t"}};
    // Of two entries with the same ID the first one counts.
    EXPECT_EQ(container.GetDisplayName(VehicleID::RX7), "First");
    EXPECT_EQ(container.GetDisplayName(VehicleID::None), "-");
    EXPECT_FALSE(container.Contains(VehicleID::G63));
    // Asking for None or for a car that is not listed is no error; the two that follow are.
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    EXPECT_EQ(container.GetDisplayName(VehicleID::M4), "-");
    EXPECT_FALSE(Await(container.LoadTemplateAsync(VehicleID::G63)));
    EXPECT_FALSE(Await(container.LoadTemplateAsync(VehicleID::M4))) << "listed, but without a template";
    // The list is exact, so loading M4, which is listed without a template, returns nothing and
    // adds no error here.
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::StartsWith("[VehicleContainer] No DisplayName for M4."),
                                                   "[VehicleContainer] No vehicle registered for G63."));
}

} // namespace
} // namespace tolvane
