#include "CarBehaviourTest.h"

#include "engine/input/InputFeed.h"
#include "engine/math/Bounds.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "vehicles/behaviours/VehicleSetDown.h"

namespace tolvane {
namespace {

/// Something that stands where a car is asked to be set down, on a yard of the ground that the city is made of.
struct Solid {
    enum class Kind {
        Fixed,  // a box that never moves: a building, a kiosk, a wall
        Loose,  // a box that anything can push: a crate, a parked car
        Driven, // a box that only its driver moves: a traffic car
        Ground, // a flat piece of driveable ground: a ramp
        Hollow, // ground in the shape of a box, with the yard's ground going on inside it: a ramp's deck, a mound
    };

    const char* what;
    Kind kind;
    Vec3 center;     // m, from the wanted point, turned as the car is asked to be
    Vec3 size;       // m; a piece of ground has no thickness
    float mostMoved; // m from the wanted point that the car may stand
    int layer = GameLayers::Building;
    float mass = 0.0f;     // kg, of a loose one
    float pitch = 0.0f;    // degrees that a piece of ground rises towards the car's front
    float standsAt = 0.0f; // m, the height of the ground that the car is to stand on
    float speed = 0.0f;    // m/s that a driven one drives at, along the car's heading
};

using enum Solid::Kind;

class VehicleSetDownTest : public CarBehaviourTest {
protected:
    VehicleSetDownTest() {
        floor->Object().DestroyNow();
        AddGround(Pose{}, {400.0f, 400.0f});
        RunFor(0.5);
    }

    static SceneObject& AddGround(const Pose& pose, const Vec2& size) {
        SceneObject& object = SceneObject::Create("Ground");
        object.GetTransform().SetPose(pose);
        object.AddComponent<MeshCollider>().mesh = std::make_shared<Mesh>(Mesh::Plane(size));
        return object;
    }

    static SceneObject& Add(const Solid& solid, const Pose& frame) {
        const Pose pose = frame * Pose{solid.center, math::Euler(-solid.pitch, 0.0f, 0.0f)};
        if (solid.kind == Ground || solid.kind == Hollow) {
            SceneObject& ground = AddGround(pose, {solid.size.x, solid.size.z});
            if (solid.kind == Hollow) {
                ground.GetComponent<MeshCollider>()->mesh = std::make_shared<Mesh>(Mesh::Box(solid.size));
            }
            ground.SetLayer(solid.layer);
            return ground;
        }
        SceneObject& object = SceneObject::Create(solid.what);
        object.SetLayer(solid.layer);
        object.GetTransform().SetPose(pose);
        object.AddComponent<BoxCollider>().size = solid.size;
        if (solid.kind != Fixed) {
            RigidBody& body = object.AddComponent<RigidBody>();
            body.mass = solid.mass;
            body.SetKinematic(solid.kind == Driven);
        }
        return object;
    }

    /// Whether anything on that layer reaches into the box around the car's body.
    bool Touches(int layer) const {
        Bounds hull;
        for (const Vec3& point : car->Object().GetComponentInChildren<HullCollider>()->points) {
            hull.Include(point);
        }
        return Physics::OverlapsBox(Body().GetPose() * Pose{hull.Center()}, hull.Extents() - 0.02f,
                                    {.layers = Layers::Bit(layer), .ignoredBody = &Body()});
    }
};

/// Each of these is in the way of a car that is put where it was asked to be: the physics pushes it out sideways at
/// up to 8 m/s, tips it over a bench, shoves the parked car, or leaves it inside the traffic car's box. Set down, it
/// stands at rest on the ground beside the solid, or under it where there is headroom.
TEST_F(VehicleSetDownTest, ACarSetDownWhereSomethingStandsStandsAtRestOnClearGroundNearby) {
    const Solid solids[] = {
        {"in a building", Fixed, {0.0f, 4.0f, 0.0f}, {14.0f, 10.0f, 14.0f}, 12.0f},
        {"in a kiosk", Fixed, {0.5f, 1.25f, 0.8f}, {2.4f, 2.5f, 2.0f}, 5.0f},
        {"on a bench", Fixed, {0.0f, 0.25f, 0.6f}, {2.0f, 0.5f, 0.6f}, 5.0f, GameLayers::Obstacle},
        {"in a wall's thickness", Fixed, {0.2f, 1.5f, 0.0f}, {0.4f, 3.0f, 30.0f}, 4.0f},
        {"on a crate", Loose, {0.3f, 0.6f, -1.2f}, {1.2f, 1.2f, 1.2f}, 5.0f, GameLayers::Prop, 60.0f},
        {"in a parked car", Loose, {1.0f, 0.7f, 1.5f}, {1.9f, 1.4f, 4.5f}, 6.0f, GameLayers::Vehicle, 1300.0f},
        {"in a traffic car", Driven, {-0.8f, 0.8f, 0.0f}, {1.9f, 1.5f, 4.6f}, 6.0f, GameLayers::Traffic},
        {"under a deck that it can't stand under", Fixed, {0.0f, 1.2f, 0.0f}, {12.0f, 0.4f, 12.0f}, 10.0f},
        // Boxes in the city stand on the layer that the ground is on. This one must not be taken for a wall.
        {"under a canopy", Fixed, {0.0f, 2.4f, 0.0f}, {12.0f, 0.4f, 12.0f}, 0.1f, GameLayers::Default},
        // The ground under these is sealed in. The search for ground starts 3 m over the wanted point: over the low
        // one, in the tall one.
        {"in a mound", Hollow, {0.0f, 1.25f, 0.0f}, {12.0f, 2.5f, 12.0f}, 0.1f, GameLayers::Default, 0.0f, 0.0f, 2.5f},
        {"in a tall ramp", Hollow, {0.0f, 2.5f, 0.0f}, {12.0f, 5.0f, 12.0f}, 12.0f, GameLayers::Default},
        {"half on a ramp", Ground, {0.0f, 0.0f, 6.0f}, {8.0f, 0.0f, 12.0f}, 6.0f, GameLayers::Default, 0.0f, 14.0f},
        // Clear where it stands, but a car driven at town speed is about to reach it, as the traffic on the lane that
        // a fallen car is put back on: it is set down clear of the traffic's way instead, and never hit.
        {.what = "ahead of a traffic car",
         .kind = Driven,
         .center = {0.0f, 0.8f, -9.0f},
         .size = {1.9f, 1.5f, 4.6f},
         .mostMoved = 8.0f,
         .layer = GameLayers::Traffic,
         .speed = 12.0f},
        {.what = "where a traffic car comes from the side",
         .kind = Driven,
         .center = {-15.0f, 0.8f, 0.5f},
         .size = {1.9f, 1.5f, 4.6f},
         .mostMoved = 8.0f,
         .layer = GameLayers::Traffic,
         .speed = 12.0f},
    };
    const Pose wanted = Pose::Facing({20.0f, 0.0f, -10.0f}, 35.0f);
    for (const Solid& solid : solids) {
        SCOPED_TRACE(solid.what);
        SpawnCar();
        SceneObject& object = Add(solid, wanted);
        Ref<RigidBody> driven = object.GetComponent<RigidBody>();
        const auto drive = [&] {
            if (solid.speed != 0.0f) {
                const Pose at = driven->GetPose();
                driven->MoveTo({at.position + at.Forward() * solid.speed * 0.02f, at.rotation});
            }
        };
        if (solid.speed == 0.0f) {
            RunFor(0.5);
        } else if (solid.center.x != 0.0f) {
            object.GetTransform().SetRotation(wanted.rotation * math::Euler(0.0f, 90.0f, 0.0f));
        }
        for (int step = 0; solid.speed != 0.0f && step < 5; ++step) {
            drive();
            RunFor(0.02);
        }
        const Vec3 solidAt = object.GetTransform().Position();

        VehicleSetDown::Place(*car, wanted);
        float topSpeed = 0.0f;
        for (int step = 0; step < 100; ++step) {
            drive();
            RunFor(0.02);
            topSpeed = std::max(topSpeed, glm::length(Body().Velocity()));
        }
        const Pose stands = Body().GetPose();
        EXPECT_LT(topSpeed, 0.5f) << "m/s";
        EXPECT_TRUE(Controller().isGrounded);
        EXPECT_LT(glm::length(math::Flat(stands.position - wanted.position)), solid.mostMoved);
        EXPECT_NEAR(math::DeltaAngle(Yaw(), 35.0f), 0.0f, 3.0f);
        if (solid.kind == Hollow) {
            const Vec3 in = object.GetTransform().InverseTransformPoint(stands.position);
            EXPECT_FALSE(std::abs(in.x) < solid.size.x / 2 && std::abs(in.z) < solid.size.z / 2 &&
                         in.y < solid.size.y / 2)
                << "sealed in";
        }
        if (solid.pitch == 0.0f) {
            EXPECT_NEAR(stands.position.y, solid.standsAt, 0.1f) << "on the ground, not on the solid or in it";
            EXPECT_GT(stands.Up().y, 0.99f);
            EXPECT_FALSE(Touches(solid.layer));
            if (solid.speed == 0.0f) {
                EXPECT_LT(glm::distance(object.GetTransform().Position(), solidAt), 0.01f) << "the solid stays put";
            } else {
                EXPECT_GT(glm::distance(object.GetTransform().Position(), solidAt), 15.0f) << "it drove on";
            }
        }
        object.DestroyNow();
    }
}

/// Set down on a slope as steep as the stunt park's ramps (13 degrees), facing up or down it, or righted there,
/// a car stands on its brakes until its driver presses a pedal, and then drives off. Stopped again by the driver, it is
/// no longer held: with no pedal down it rolls, as the driver left it.
TEST_F(VehicleSetDownTest, ACarSetDownOnASlopeStandsUntilItsDriverDrivesOff) {
    const Pose slope{{150.0f, 20.0f, 150.0f}, math::Euler(-13.0f, 0.0f, 0.0f)};
    AddGround(slope, {80.0f, 80.0f});
    const struct {
        float heading;
        bool righted;
    } cases[]{{0.0f, false}, {180.0f, false}, {0.0f, true}};
    for (const auto& [heading, righted] : cases) {
        SCOPED_TRACE(fmt::format("facing {} degrees{}", heading, righted ? ", righted" : ""));
        SpawnCar();
        const Pose wanted = Pose::Facing(slope.position, heading);
        VehicleSetDown::Place(*car, wanted);
        if (righted) {
            RunFor(0.5);
            VehicleSetDown::PlaceUpright(*car, wanted);
        }
        RunFor(0.5);
        const Vec3 setDown = Body().Position();
        RunFor(5.0);
        EXPECT_LT(glm::distance(Body().Position(), setDown), 0.02f) << "m that it crept";

        InputFeed::Key("W", true);
        RunFor(1.5);
        InputFeed::Key("W", false);
        EXPECT_GT(glm::dot(Body().Position() - setDown, Body().GetPose().Forward()), 1.0f) << "m that it drove off";
        InputFeed::Key("S", true);
        for (int step = 0; step < 200 && Controller().speed > 1.0f; ++step) {
            RunFor(0.02);
        }
        InputFeed::Key("S", false);
        const Vec3 stopped = Body().Position();
        RunFor(3.0);
        EXPECT_GT(glm::distance(Body().Position(), stopped), 1.0f) << "m that it rolled once the driver let go";
    }
}

} // namespace
} // namespace tolvane

namespace tolvane {
namespace {

/// However it got there, a car sealed inside a ramp is fetched out by the fall recovery, as a car sunk into the ground
/// is; one parked under a deck, with the road leading out, is left where it is.
TEST_F(VehicleSetDownTest, ACarSealedInsideARampIsFetchedOutAndOneUnderADeckIsNot) {
    struct Case {
        const char* where;
        std::shared_ptr<Mesh> mesh;
        bool fetched;
    };
    const Case cases[] = {
        {"inside a tall ramp", std::make_shared<Mesh>(Mesh::Box({12.0f, 5.0f, 12.0f})), true},
        {"under a deck", std::make_shared<Mesh>(Mesh::Plane({12.0f, 12.0f})), false},
    };
    const Vec3 at{20.0f, 0.0f, -10.0f};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.where);
        SpawnCar();
        SceneObject& ramp = AddGround(Pose{at + math::Up * 2.5f}, {});
        ramp.GetComponent<MeshCollider>()->mesh = row.mesh;
        Body().Teleport(Pose::Facing(at, 0.0f));
        RunFor(3.0);
        EXPECT_EQ(glm::length(math::Flat(Body().Position() - at)) > 3.0f, row.fetched);
        EXPECT_FALSE(VehicleSetDown::IsUnderGround(Body()));
        ramp.DestroyNow();
    }
}

} // namespace
} // namespace tolvane
