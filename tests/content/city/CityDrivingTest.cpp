#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/VehicleResources.h"
#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

class CityDrivingTest : public EngineTest {};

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
        SceneObject& car = SceneObject::Create("Car", false);
        RigidBody& body = CarChassis::Build(car, CarCatalog::All().front()).body;
        const Pose start = Pose::Facing(run.start, run.yaw);
        car.GetTransform().SetPose(start);
        car.SetActive(true);
        body.SetVelocity(start.Forward() * run.speed);

        float peak = 0.0f;
        float worstLoss = 0.0f;
        float lastSpeed = run.speed;
        EXPECT_TRUE(RunUntil(
            [&] {
                const float speed = glm::dot(body.Velocity(), start.Forward());
                worstLoss = std::max(worstLoss, lastSpeed - speed);
                lastSpeed = speed;
                peak = std::max(peak, body.Position().y);
                return start.InverseTransformPoint(body.Position()).z > run.distance;
            },
            15.0));
        EXPECT_GE(peak, run.peak);
        EXPECT_LT(worstLoss, 0.2f * run.speed);
        EXPECT_GT(body.GetPose().Up().y, 0.8f);
        car.DestroyNow();
    }
}

} // namespace
} // namespace tolvane
