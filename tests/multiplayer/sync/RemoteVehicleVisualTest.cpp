#include "multiplayer/sync/RemoteVehicleVisual.h"

#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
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

using RemoteVehicleVisualTest = EngineTest;

TEST_F(RemoteVehicleVisualTest, TheNetworkedValuesDriveTheWheelsLightsAndEngineOfACopy) {
    GameLayers::Configure();
    RegisterCarTemplates();
    const Ref<MainVehicleBehaviour> loaded = Await(VehicleContainer::Instance()->LoadTemplateAsync(VehicleID::M4));
    SceneObject& copy = Instantiate(loaded->Object(), {.pose = Pose{Vec3(0.0f)}, .active = true});
    MainVehicleBehaviour& car = *copy.GetComponent<MainVehicleBehaviour>();
    RemoteVehicleVisual visual(car);
    const Transform& frontLeft = *car.vehicleController->FrontLeftWheelCollider->wheelModel;
    const Vec3 straightAxle = frontLeft.LocalRotation() * math::Right;

    // 36 km/h on wheels of 0.35 m turns them 10 / 0.35 rad a second.
    visual.ApplyFrame(36.0f, 50, NetworkVehicle::FlagEngineOn, 0.5f);
    EXPECT_NEAR(visual.WheelSpinDegrees(), 10.0f / 0.35f * math::RadToDeg * 0.5f, 1e-2f);
    const Vexo_CarControllerV4& controller = *car.vehicleController;
    EXPECT_FLOAT_EQ(controller.steerInput, 0.5f);
    EXPECT_FLOAT_EQ(controller.throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(controller.brakeInput, 0.0f);
    EXPECT_NEAR(controller.engineRPM, 900.0f + 5600.0f * 36.0f / 220.0f, 1e-2f);
    // Spinning turns a wheel about its axle; steering turns the axle.
    EXPECT_NEAR(math::Angle(straightAxle, frontLeft.LocalRotation() * math::Right), 17.5f, 0.1f)
        << "half of 35 degrees of lock";

    visual.ApplyFrame(-10.0f, 0, NetworkVehicle::FlagEngineOn | NetworkVehicle::FlagBrake, 0.1f);
    EXPECT_FLOAT_EQ(controller.brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(controller.throttleInput, 0.0f);

    const float spin = visual.WheelSpinDegrees();
    visual.ApplyFrame(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0.1f);
    EXPECT_EQ(visual.WheelSpinDegrees(), spin) << "a speed that isn't a number turns nothing";
}

} // namespace
} // namespace tolvane
