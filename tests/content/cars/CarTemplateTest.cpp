/*
 * Spawns cars in the showroom and checks how they stand once physics has run. The fixture sets up
 * the layers, registers the templates and builds the showroom before a test asks VehicleContainer
 * for a car, and Spawn makes an active instance of the loaded template. One test compares settled
 * wheel hubs with each spec's dimensions; the other follows the ground decals of a falling car.
 */
#include "content/cars/CarTemplate.h"

#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "content/showroom/Showroom.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/VehicleContainer.h"

namespace tolvane {
namespace {

class CarTemplateTest : public EngineTest {
protected:
    CarTemplateTest() {
        GameLayers::Configure();
        RegisterCarTemplates();
        BuildShowroom();
    }

    SceneObject& Spawn(VehicleID id, Vec3 position) {
        const Ref<MainVehicleBehaviour> car = Await(VehicleContainer::Instance()->LoadTemplateAsync(id));
        return Instantiate(car->Object(), {.pose = Pose{position}, .active = true});
    }
};

TEST_F(CarTemplateTest, EveryCarComesToRestInTheShowroomWithItsWheelsInItsArches) {
    for (const CarSpec& spec : CarCatalog::All()) {
        SCOPED_TRACE(spec.displayName);
        SceneObject& car = Spawn(spec.id, math::Up * 0.05f);
        RunFor(1.5);

        int hubs = 0;
        car.Visit(Include::ActiveOnly, [&](const SceneObject& object) {
            if (object.Name() == "Hub") {
                const CarDimensions& size = spec.dimensions;
                const Vec3 center = car.GetTransform().InverseTransformPoint(object.GetTransform().Position());
                const Vec3 arch(size.track / 2.0f, size.wheelRadius, size.wheelbase / 2.0f);
                // Taking absolute values in the car's own space lets one corner stand for all
                // four: a track of 1.6 m puts each arch at x = 0.8.
                EXPECT_LT(glm::distance(glm::abs(center), arch), 0.025f);
                EXPECT_NEAR(object.GetTransform().Position().y, size.wheelRadius, 0.01f);
                ++hubs;
            }
        });
        EXPECT_EQ(hubs, 4);
        car.DestroyNow();
    }
}

TEST_F(CarTemplateTest, TheContactShadowStaysOnTheGroundUnderAFallingCar) {
    SceneObject& car = Spawn(VehicleID::Supra, math::Up * 3.0f);
    const Transform& decals = car.Find("Ground Decals")->GetTransform();
    RunFrames(2);
    // Near 3 m up the shadow is almost gone; it grows as the car comes down.
    EXPECT_LT(decals.Scale().x, 0.01f);

    ASSERT_TRUE(RunUntil([&] { return car.GetTransform().Position().y < 1.0f; }, 2.0));
    EXPECT_NEAR(decals.Position().y, 0.0f, 0.01f);
    EXPECT_GT(decals.Scale().x, 0.1f);
    EXPECT_LT(decals.Scale().x, 0.9f);

    RunFor(2.0);
    EXPECT_NEAR(decals.Position().y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(decals.Scale().x, 1.0f);
}

} // namespace
} // namespace tolvane
