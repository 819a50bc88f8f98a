#include "CarBehaviourTest.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace tolvane {
namespace {

/// A game car that has come to rest on its side or its roof in a tight place, and rights itself.
class VehicleRightingTest : public CarBehaviourTest {
protected:
    VehicleRightingTest() {
        // Set-downs stand cars on the ground that the city is made of, never on a box.
        floor->Object().DestroyNow();
        auto mesh = std::make_shared<Mesh>(Mesh::Plane({200.0f, 200.0f}));
        SceneObject::Create("Ground").AddComponent<MeshCollider>().mesh = std::move(mesh);
        RunFor(0.5);
    }

    static BoxCollider& Block(const Vec3& center, const Vec3& size, const Quat& rotation) {
        BoxCollider& block = SceneObject::Create("Block").AddComponent<BoxCollider>();
        block.GetTransform().SetPose({center, rotation});
        block.size = size;
        return block;
    }

    /// Whether the car reaches into the block.
    bool Touches(const BoxCollider& block) const {
        const LayerMask cars = LayerMask{1} << car->Object().Layer();
        return Physics::OverlapsBox(block.GetTransform().GetPose(), block.size * 0.5f, {.layers = cars});
    }
};

TEST_F(VehicleRightingTest, ACarOnItsSideOrRoofStandsUpOnClearGroundWhereItLayKeepingItsHeading) {
    struct Case {
        const char* where;
        float roll;       // degrees that it lies rolled
        Vec3 blockCenter; // m, from where it lies, in its frame
        Vec3 blockSize;   // m
        float mostMoved;  // m that it may stand from where it lay
    };
    const Case cases[] = {
        // Lifted straight up, it would stand on the deck or in it.
        {"on its roof under a deck", 180.0f, {0.0f, 1.9f, 0.0f}, {12.0f, 0.6f, 12.0f}, 0.5f},
        // Its underside leans on a wall, so that it can't fall back on its wheels, and stood up where it lies it
        // would reach into the wall: it stands beside it.
        {"on its side against a wall", 90.0f, {1.4f, 1.5f, 0.0f}, {3.0f, 5.0f, 8.0f}, 4.0f},
    };
    const Vec3 at{30.0f, 1.0f, -20.0f};
    const Quat heading = math::Euler(0.0f, 35.0f, 0.0f);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.where);
        SpawnCar();
        BoxCollider& block = Block(at + heading * row.blockCenter, row.blockSize, heading);
        Body().Teleport({at, heading * math::Euler(0.0f, 0.0f, row.roll)});
        RunFor(1.0);
        ASSERT_LT(Body().GetPose().Up().y, 0.1f) << "it lies there";
        const Vec3 lay = Body().Position();

        ASSERT_TRUE(RunUntil([&] { return Body().GetPose().Up().y > 0.9f; }, 3.0)) << "righted after 3 s";
        RunFor(1.5);
        const Pose stands = Body().GetPose();
        EXPECT_GT(stands.Up().y, 0.99f);
        EXPECT_TRUE(Controller().isGrounded);
        EXPECT_NEAR(stands.position.y, 0.0f, 0.3f) << "on the ground";
        EXPECT_NEAR(math::DeltaAngle(Yaw(), 35.0f), 0.0f, 3.0f);
        EXPECT_LT(glm::length(math::Flat(stands.position - lay)), row.mostMoved);
        EXPECT_FALSE(Touches(block));
        block.Object().DestroyNow();
    }
}

} // namespace
} // namespace tolvane
