#include "multiplayer/sync/RemoteVehicleVisual.h"

#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
#include "engine/physics/CastWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <limits>

namespace tolvane {
namespace {

class RemoteVehicleVisualTest : public EngineTest {
protected:
    MainVehicleBehaviour& MakeCar() {
        GameLayers::Configure();
        RegisterCarTemplates();
        const Ref<MainVehicleBehaviour> loaded = Await(VehicleContainer::Instance()->LoadTemplateAsync(VehicleID::M4));
        SceneObject& copy = Instantiate(loaded->Object(), {.pose = Pose{Vec3(0.0f)}, .active = true});
        return *copy.GetComponent<MainVehicleBehaviour>();
    }
};

TEST_F(RemoteVehicleVisualTest, TheNetworkedValuesDriveTheWheelsLightsAndEngineOfACopy) {
    MainVehicleBehaviour& car = MakeCar();
    RemoteVehicleVisual visual(car);
    visual.ApplyFrame(36.0f, 50, NetworkVehicle::FlagEngineOn, 0.5f);
    EXPECT_EQ(visual.WheelSpinDegrees(), 0.0f) << "the player's own car is turned by its simulation";
    visual.MakeProxy();
    EXPECT_TRUE(car.rigidbody->IsKinematic());
    EXPECT_FALSE(car.vehicleController->IsEnabled());
    EXPECT_TRUE(car.Object().Tag().empty()) << "world triggers for the player's car pass a copy by";
    const Transform& frontLeft = *car.vehicleController->FrontLeftWheelCollider->wheelModel;
    const Transform& rearLeft = *car.vehicleController->RearLeftWheelCollider->wheelModel;
    EXPECT_TRUE(frontLeft.Object().IsActiveInHierarchy()) << "a copy's wheels are seen although they don't simulate";
    const Vec3 straightAxle = frontLeft.LocalRotation() * math::Right;
    const Vec3 rearAxle = rearLeft.LocalRotation() * math::Right;
    const float radius = car.vehicleController->FrontLeftWheelCollider->Object().GetComponent<CastWheel>()->radius;

    // 36 km/h turns the wheels 10 m a second over their rim.
    visual.ApplyFrame(36.0f, 50, NetworkVehicle::FlagEngineOn, 0.5f);
    EXPECT_NEAR(visual.WheelSpinDegrees(), 10.0f / radius * math::RadToDeg * 0.5f, 1e-2f);
    const Vexo_CarControllerV4& controller = *car.vehicleController;
    EXPECT_FLOAT_EQ(controller.steerInput, 0.5f);
    EXPECT_FLOAT_EQ(controller.throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(controller.brakeInput, 0.0f);
    EXPECT_NEAR(controller.engineRPM, 900.0f + 5600.0f * 36.0f / 220.0f, 1e-2f);
    // Spinning turns a wheel about its axle; steering turns the axle.
    EXPECT_NEAR(math::Angle(straightAxle, frontLeft.LocalRotation() * math::Right), 17.5f, 0.1f)
        << "half of 35 degrees of lock";
    EXPECT_NEAR(math::Angle(rearAxle, rearLeft.LocalRotation() * math::Right), 0.0f, 0.1f) << "rear wheels never steer";

    visual.ApplyFrame(-10.0f, 0, NetworkVehicle::FlagEngineOn | NetworkVehicle::FlagBrake, 0.1f);
    EXPECT_FLOAT_EQ(controller.brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(controller.throttleInput, 0.0f);

    const float spin = visual.WheelSpinDegrees();
    visual.ApplyFrame(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0.1f);
    EXPECT_EQ(visual.WheelSpinDegrees(), spin) << "a speed that isn't a number turns nothing";

    // The engine's speed: idle at rest, the top from 220 km/h on, nothing with the engine off; no throttle at a crawl.
    const struct {
        float kmh;
        std::uint8_t flags;
        float rpm;
        float throttle;
    } engine[] = {{0.0f, NetworkVehicle::FlagEngineOn, 900.0f, 0.0f},
                  {110.0f, NetworkVehicle::FlagEngineOn, 3700.0f, 1.0f},
                  {300.0f, NetworkVehicle::FlagEngineOn, 6500.0f, 1.0f},
                  {2.0f, NetworkVehicle::FlagEngineOn, 900.0f + 5600.0f * 2.0f / 220.0f, 0.0f},
                  {80.0f, 0, 0.0f, 0.0f}};
    for (const auto& c : engine) {
        visual.ApplyFrame(c.kmh, 0, c.flags, 0.02f);
        EXPECT_NEAR(controller.engineRPM, c.rpm, 0.5f) << c.kmh;
        EXPECT_EQ(controller.throttleInput, c.throttle) << c.kmh;
    }
    // After a long drive the spin stays within bounds.
    for (int i = 0; i < 200; ++i) {
        visual.ApplyFrame(400.0f, 0, 0, 10.0f);
        ASSERT_LE(std::abs(visual.WheelSpinDegrees()), 360000.0f);
    }

    visual.MakeLocalSim();
    EXPECT_FALSE(car.rigidbody->IsKinematic());
    EXPECT_TRUE(car.vehicleController->IsEnabled());
    EXPECT_TRUE(car.vehicleController->engineRunning);
    EXPECT_EQ(car.Object().Tag(), MainVehicleBehaviour::Tag);
}

TEST_F(RemoteVehicleVisualTest, TheOwnerSendsADriftOnlyWhenSlidingForwardsFastEnough) {
    MainVehicleBehaviour& car = MakeCar(); // facing +z
    Vexo_CarControllerV4& controller = *car.vehicleController;
    const struct {
        Vec3 velocity;
        int direction;
        bool drift;
    } cases[] = {
        {{3.0f, 0.0f, 8.0f}, 1, true},    // 20 degrees off the nose at 8.5 m/s
        {{1.0f, 0.0f, 8.0f}, 1, false},   // 7 degrees is steering, not a slide
        {{2.0f, 0.0f, 4.5f}, 1, false},   // sliding at 5 m/s is too slow
        {{3.0f, 0.0f, -8.0f}, -1, false}, // backwards never drifts
        {{2.0f, 30.0f, 5.0f}, 1, false},  // a fall is no speed over the ground
    };
    for (const auto& c : cases) {
        controller.direction = c.direction;
        car.rigidbody->SetVelocity(c.velocity);
        std::int8_t steer = 0;
        std::uint8_t flags = 0;
        RemoteVehicleVisual::SampleOwnerState(car, steer, flags);
        EXPECT_EQ((flags & NetworkVehicle::FlagDrift) != 0, c.drift) << c.velocity.x << " " << c.velocity.z;
        EXPECT_EQ((flags & NetworkVehicle::FlagReverse) != 0, c.direction < 0);
    }
    const struct {
        float input;
        int steer;
    } steering[] = {{0.125f, 12}, {0.135f, 14}, {-1.0f, -100}, {3.0f, 100}, {0.005f, 0}};
    for (const auto& c : steering) {
        controller.steerInput = c.input;
        std::int8_t steer = 0;
        std::uint8_t flags = 0;
        RemoteVehicleVisual::SampleOwnerState(car, steer, flags);
        EXPECT_EQ(steer, c.steer) << c.input;
    }
}

} // namespace
} // namespace tolvane
