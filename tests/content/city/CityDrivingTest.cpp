/*
 * Drives cars into and over parts of the built city and checks that they neither snag, flip, break
 * nor pass through. Two tests build a bare chassis, give it a starting speed and let it run
 * against ramps, kerbs and fixtures. The third uses whole cars from the templates: MountThePlaza
 * drives one over the same kerb at a given speed and angle and returns the worst values in a
 * KerbRun, which the test holds to its limits. Layers and physics or templates are registered
 * before the city is built.
 */
#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarTemplate.h"
#include "content/cars/VehicleResources.h"
#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Damage.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

/// What a run over a kerb did to a whole car, as the city spawns it.
struct KerbRun {
    float height = 0.0f; // m of the car's origin over the ground under it, at most
    float pitch = 0.0f;  // degrees, at most either way
    float healthLost = 0.0f;
    bool lostAPart = false;
};

class CityDrivingTest : public EngineTest {
protected:
    KerbRun MountThePlaza(VehicleID id, float kmh, float angle);
};

/// Onto the plaza's pavement, whose kerb runs along x = 11, `angle` degrees off square, at full throttle from 6 m
/// before it until 20 m past it. Every block's kerb has the same profile.
KerbRun CityDrivingTest::MountThePlaza(VehicleID id, float kmh, float angle) {
    // Yaw 90 faces +x, square to the kerb. With an angle of 30 the yaw is 60, and 6 m back from
    // the foot the car starts at about x = 5.8, z = -50.
    const float yaw = 90.0f - angle;
    const Vec3 foot{11.0f, 0.0f, -47.0f};
    const Pose start = Pose::Facing(foot - Pose::Facing({}, yaw).Forward() * 6.0f, yaw);
    const Ref<MainVehicleBehaviour> model = Await(VehicleContainer::Instance()->LoadTemplateAsync(id));
    MainVehicleBehaviour& car =
        *Instantiate(model->Object(), {.pose = start, .active = true}).GetComponent<MainVehicleBehaviour>();
    frameSeconds = 0.02;
    RunFrames();
    // The first frame after spawning may already have moved or knocked the car, so damage is
    // cleared and the body put back at the start before the run begins.
    car.damageReceiver->ResetAllDamage();
    RigidBody& body = *car.rigidbody;
    body.Teleport(start);
    body.SetVelocity(start.Forward() * (kmh / 3.6f));
    Vexo_CarControllerV4& controller = *car.vehicleController;
    // Picks a gear to suit the speed, since the car starts already moving. In a gear with a top
    // speed of 60, 50 km/h stays under the 51 limit, while 90 moves up; the last gear ends the
    // search.
    while (controller.currentGear + 1 < std::ssize(controller.gears) &&
           kmh > 0.85f * static_cast<float>(controller.CurrentGear().maxSpeed)) {
        ++controller.currentGear;
    }
    InputFeed::Key("W", true);

    KerbRun run;
    const QueryFilter ground{.layers = Layers::Bit(GameLayers::Default), .ignoredBody = &body};
    // Ends 26 m along the start's heading, 6 before the kerb and 20 past it. The cap of 150 steps
    // of 0.02 s, or 3 s, ends the run of a car that got stuck; 26 m at 50 km/h takes under 2 s.
    for (int step = 0; step < 150 && start.InverseTransformPoint(body.Position()).z < 26.0f; ++step) {
        RunFrames();
        const Pose pose = body.GetPose();
        // The ray starts 2 m above the origin, so that a pavement higher than the origin is still
        // found, and skips the car's own body. A step without ground below leaves the height as it
        // was.
        if (const auto below = Physics::CastRay({pose.position + math::Up * 2.0f, -math::Up}, 5.0f, ground)) {
            run.height = std::max(run.height, pose.position.y - below->point.y);
        }
        // The slope of the forward vector gives the pitch: a y of 0.2 is about 11.5 degrees. The
        // clamp keeps a rounding error from taking asin out of its range.
        run.pitch =
            std::max(run.pitch, std::abs(std::asin(std::clamp(pose.Forward().y, -1.0f, 1.0f))) / math::DegToRad);
    }
    InputFeed::Key("W", false);
    run.healthLost = 100.0f - car.damageReceiver->EngineHealth();
    for (const Vexo_DetachablePart* part :
         car.Object().GetComponentsInChildren<Vexo_DetachablePart>(Include::Inactive)) {
        run.lostAPart = run.lostAPart || part->broken;
    }
    // A wheel counts as lost once its object is inactive, so the search has to include inactive
    // ones.
    for (const Vexo_WheelCollider* wheel :
         car.Object().GetComponentsInChildren<Vexo_WheelCollider>(Include::Inactive)) {
        run.lostAPart = run.lostAPart || !wheel->Object().IsActiveInHierarchy();
    }
    car.Object().DestroyNow();
    return run;
}

TEST_F(CityDrivingTest, ACarRollsOverKerbsRampsAndHumpsWithoutBeingCaughtOrFlipped) {
    struct Run {
        const char* name;
        Vec3 start;
        float yaw;
        float speed;    // m/s
        float distance; // m
        float peak;     // m that it must rise to
    };
    constexpr Run Runs[]{
        {"onto the plaza", {-5.0f, 0.0f, -47.0f}, 90.0f, 25.0f, 30.0f, 0.05f},
        {"a kerb at a glancing angle", {8.0f, 0.0f, -254.0f}, 4.0f, 30.0f, 22.0f, 0.0f},
        {"over the ring", {7.0f, 0.0f, -262.0f}, 180.0f, 36.0f, 190.0f, 7.3f},
        {"the big kicker", {-565.0f, 0.0f, 52.0f}, 0.0f, 33.0f, 115.0f, 8.0f},
        {"the table top", {-530.0f, 0.0f, 62.0f}, 0.0f, 22.0f, 85.0f, 2.8f},
        {"the park's knoll", {-216.0f, 0.1f, 32.0f}, 0.0f, 18.0f, 42.0f, 2.5f},
    };
    GameLayers::Configure();
    VehicleResources::RegisterPhysics();
    BuildCity();
    for (const Run& run : Runs) {
        SCOPED_TRACE(run.name);
        // Created inactive, so that the chassis is complete and in place before it goes live.
        SceneObject& car = SceneObject::Create("Car", false);
        RigidBody& body = CarChassis::Build(car, CarCatalog::All().front()).body;
        const Pose start = Pose::Facing(run.start, run.yaw);
        car.GetTransform().SetPose(start);
        car.SetActive(true);
        body.SetVelocity(start.Forward() * run.speed);

        // The peak starts at 0, so a row that asks for 0 sets no demand on height.
        float peak = 0.0f;
        float worstLoss = 0.0f;
        float lastSpeed = run.speed;
        EXPECT_TRUE(RunUntil(
            [&] {
                const float speed = glm::dot(body.Velocity(), start.Forward());
                // The largest drop in speed between two checks. Rolling and climbing take speed
                // off little by little, whereas catching on an edge takes it at once: at 25 m/s a
                // single drop must stay under 5.
                worstLoss = std::max(worstLoss, lastSpeed - speed);
                lastSpeed = speed;
                peak = std::max(peak, body.Position().y);
                return start.InverseTransformPoint(body.Position()).z > run.distance;
            },
            15.0));
        EXPECT_GE(peak, run.peak);
        EXPECT_LT(worstLoss, 0.2f * run.speed);
        // An up vector with y above 0.8 means less than about 37 degrees of tilt.
        EXPECT_GT(body.GetPose().Up().y, 0.8f);
        car.DestroyNow();
    }
}

TEST_F(CityDrivingTest, AWindsockAndAParasolStopACarThatDrivesIntoThem) {
    GameLayers::Configure();
    VehicleResources::RegisterPhysics();
    BuildCity();
    for (const Fixture::Kind kind : {Fixture::Kind::Windsock, Fixture::Kind::Parasol}) {
        // Takes the first fixture of the kind, so the plan must hold at least one of each.
        const Fixture& fixture = *std::ranges::find(CityPlan::Get().fixtures, kind, &Fixture::kind);
        SCOPED_TRACE(static_cast<int>(kind));
        SceneObject& car = SceneObject::Create("Car", false);
        RigidBody& body = CarChassis::Build(car, CarCatalog::All().front()).body;
        const Pose start = Pose::Facing(fixture.position + math::Back * 12.0f, 0.0f);
        car.GetTransform().SetPose(start);
        car.SetActive(true);
        body.SetVelocity(math::Forward * 11.0f);
        // Unhindered at 11 m/s the car would cover the 12 m in little over a second, so 3 s is
        // ample to show whether it gets through.
        RunFor(3.0);
        EXPECT_LT(body.Position().z, fixture.position.z - 1.0f) << "it drove through";
        car.DestroyNow();
    }
}

// The figures are recorded as test properties: run with --gtest_output=json to read them.
TEST_F(CityDrivingTest, EveryCarTakesTheKerbsWithAThumpAndNoHarm) {
    GameLayers::Configure();
    RegisterCarTemplates();
    BuildCity();
    for (const CarSpec& spec : CarCatalog::All()) {
        for (const float kmh : {50.0f, 90.0f, 130.0f}) {
            for (const float angle : {0.0f, 30.0f}) {
                const std::string name = fmt::format("{}_{:.0f}kmh_{:.0f}deg", ToString(spec.id), kmh, angle);
                SCOPED_TRACE(name);
                const KerbRun run = MountThePlaza(spec.id, kmh, angle);
                RecordProperty(name, fmt::format("height {:.2f} m, pitch {:.1f} deg, health lost {:.1f}", run.height,
                                                 run.pitch, run.healthLost));
                EXPECT_LT(run.height, 0.3f);
                EXPECT_LT(run.pitch, 12.0f);
                EXPECT_EQ(run.healthLost, 0.0f);
                EXPECT_FALSE(run.lostAPart);
            }
        }
    }
}

} // namespace
} // namespace tolvane
