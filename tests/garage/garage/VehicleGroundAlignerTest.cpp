/*
 * Checks how the aligner sets a car down on the ground under its four wheels. The fixture builds a
 * root with a wheel at each corner; a test lays boxes as ground, puts the car above them, calls
 * Align and reads back the height, the rotation or the log. The wheel hubs sit at the height of
 * the car's origin, so a car resting on level ground at 0 stands at y = Radius.
 */
#include "garage/garage/VehicleGroundAligner.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CastWheel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {
namespace {

constexpr float Radius = 0.35f;
constexpr float HalfTrack = 0.8f;
constexpr float HalfWheelbase = 1.3f;
constexpr int OtherLayer = 5;

/// A bare car: four wheels on an inactive root, so that only the aligner moves it.
class VehicleGroundAlignerTest : public EngineTest {
protected:
    VehicleGroundAlignerTest() {
        controller.FrontLeftWheelCollider = AddWheel("FL", {-HalfTrack, 0.0f, HalfWheelbase});
        controller.FrontRightWheelCollider = AddWheel("FR", {HalfTrack, 0.0f, HalfWheelbase});
        controller.RearLeftWheelCollider = AddWheel("RL", {-HalfTrack, 0.0f, -HalfWheelbase});
        controller.RearRightWheelCollider = AddWheel("RR", {HalfTrack, 0.0f, -HalfWheelbase});
    }

    Ref<Vexo_WheelCollider> AddWheel(const char* name, const Vec3& position) {
        SceneObject& wheel = root.AddChild(name);
        wheel.GetTransform().SetLocalPosition(position);
        wheel.AddComponent<CastWheel>().radius = Radius;
        return wheel.AddComponent<Vexo_WheelCollider>();
    }

    // Takes the top face instead of the centre: a top at 0.3 with a height of 0.3 puts the centre
    // at 0.15, so the block fills 0 to 0.3.
    static void AddBlock(const Vec3& top, const Vec3& size, int layer = 0) {
        SceneObject& block = SceneObject::Create("Block");
        block.SetLayer(layer);
        block.GetTransform().SetPosition(top - math::Up * (size.y / 2.0f));
        block.AddComponent<BoxCollider>().size = size;
    }

    /// A block whose top face lies in the plane through the origin that `tilt` turns the level to.
    static SceneObject& AddSlab(const Quat& tilt, const Vec3& center, const Vec3& size) {
        SceneObject& slab = SceneObject::Create("Slab");
        slab.GetTransform().SetPose({tilt * (center - math::Up * (size.y / 2.0f)), tilt});
        slab.AddComponent<BoxCollider>().size = size;
        return slab;
    }

    float BottomOf(const Ref<Vexo_WheelCollider>& wheel) const { return wheel->GetTransform().Position().y - Radius; }

    bool Align() { return VehicleGroundAligner::Align(&car, &controller, &settings); }

    SceneObject& root = SceneObject::Create("Test Car", false);
    Transform& car = root.GetTransform();
    Vexo_CarControllerV4& controller = root.AddComponent<Vexo_CarControllerV4>();
    VehicleGroundingSettings settings;
};

TEST_F(VehicleGroundAlignerTest, ACarPutDownTooHighComesDownOntoItsWheels) {
    AddBlock(math::Zero, {20.0f, 1.0f, 20.0f});
    // The wheel bottoms hang 0.2 above the ground, and that is how far the car must sink.
    car.SetPosition({0.0f, Radius + 0.2f, 0.0f});
    ASSERT_TRUE(Align());
    EXPECT_NEAR(car.Position().y, Radius, 1e-4f);
    for (const auto& wheel : {controller.FrontLeftWheelCollider, controller.RearRightWheelCollider}) {
        EXPECT_NEAR(BottomOf(wheel), 0.0f, 1e-4f);
    }

    // The second call starts from a car already at rest and raises it by the clearance, so Align
    // moves both ways.
    settings.groundClearance = 0.05f;
    ASSERT_TRUE(Align());
    EXPECT_NEAR(BottomOf(controller.FrontLeftWheelCollider), 0.05f, 1e-4f);
}

TEST_F(VehicleGroundAlignerTest, TheWheelThatNeedsMostLiftDecidesAndAHoleIsLeftOut) {
    AddBlock(math::Zero, {20.0f, 1.0f, 20.0f});
    // A step under the front wheels only.
    AddBlock({0.0f, 0.3f, 5.0f}, {4.0f, 0.3f, 8.0f});
    // The wheel bottoms start at 0.65: the front pair is 0.35 above the step, the rear pair 0.65
    // above the floor. The smaller drop wins, and the rear wheels end up 0.3 above their ground;
    // the larger one would sink the front wheels into the step.
    car.SetPosition({0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(Align());
    EXPECT_NEAR(BottomOf(controller.FrontLeftWheelCollider), 0.3f, 1e-4f);
    EXPECT_NEAR(BottomOf(controller.RearLeftWheelCollider), 0.3f, 1e-4f);
    EXPECT_EQ(car.Rotation(), math::Identity);
}

TEST_F(VehicleGroundAlignerTest, OnASlopeTheCarTiltsToItUnlessAWheelIsOverAHole) {
    const Quat slope = math::Euler(-10.0f, 0.0f, 0.0f);
    settings.alignToSlope = true;
    // Two slabs in one tilted plane: the rear half, and the front left quarter.
    AddSlab(slope, {0.0f, 0.0f, -5.0f}, {20.0f, 1.0f, 10.0f});
    AddSlab(slope, {-5.0f, 0.0f, 5.0f}, {10.0f, 1.0f, 10.0f});
    car.SetPosition({0.0f, 2.0f, 0.0f});
    // The front right wheel, at x 0.8 and z 1.3, has no slab under it. The other three contacts
    // are enough to lower the car, but it stays level.
    ASSERT_TRUE(Align());
    EXPECT_EQ(car.Rotation(), math::Identity);
    EXPECT_LT(car.Position().y, 2.0f);

    AddSlab(slope, {5.0f, 0.0f, 5.0f}, {10.0f, 1.0f, 10.0f});
    car.SetPosition({0.0f, 2.0f, 0.0f});
    ASSERT_TRUE(Align());
    EXPECT_NEAR(glm::dot(car.Up(), slope * math::Up), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(car.Forward(), slope * math::Forward), 1.0f, 1e-4f);
    // Tilted first, so that every wheel rests on the slope.
    for (const auto& wheel : {controller.FrontLeftWheelCollider, controller.RearRightWheelCollider}) {
        // A point in the plane through the origin gives 0 against the plane's normal. The radius
        // is measured down the world's vertical, not along the tilted car.
        const Vec3 contact = wheel->GetTransform().Position() - math::Up * Radius;
        EXPECT_NEAR(glm::dot(contact, slope * math::Up), 0.0f, 1e-3f);
    }
}

TEST_F(VehicleGroundAlignerTest, WithoutGroundOnItsLayersTheCarStaysWhereItWas) {
    AddBlock(math::Zero, {20.0f, 1.0f, 20.0f}, OtherLayer);
    settings.groundMask = Layers::All & ~Layers::Bit(OtherLayer);
    car.SetPosition({0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(Align());
    EXPECT_EQ(car.Position(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(log.Contains("[VehicleGroundAligner] No ground found under any wheel of Test Car."));

    // All layers count again, so the ground would be found; the missing wheel alone makes the call
    // fail.
    controller.RearRightWheelCollider = {};
    settings.groundMask = Layers::All;
    EXPECT_FALSE(Align());
    EXPECT_TRUE(log.Contains("[VehicleGroundAligner] Test Car is missing one or more wheel colliders"));
    EXPECT_FALSE(VehicleGroundAligner::Align(&car, nullptr, &settings));
}

} // namespace
} // namespace tolvane
