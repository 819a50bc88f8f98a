/*
 * Puts cars below or inside the ground and checks where fall recovery sets them down again. The
 * first fixture uses a bare floor and takes away one possible target after another: the last
 * grounded position, a multiplayer place and the scene's spawn point. The second uses the whole
 * city, where a fallen car goes to a traffic lane and one sealed under the ground is fetched out.
 * Tests wait for recovery by watching the log, so a message left from an earlier respawn would end
 * the wait too soon.
 */
#include "CarBehaviourTest.h"

#include "engine/physics/Physics.h"
#include "multiplayer/session/MultiplayerSpawnPoints.h"
#include "services/traffic/Traffic.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleRespawnBehaviour.h"
#include "vehicles/behaviours/VehicleSetDown.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

class VehicleRespawnBehaviourTest : public CarBehaviourTest {
protected:
    VehicleRespawnBehaviour& Recovery() const { return *car->vehicleRespawnBehaviour; }

    /// Throws the car up, tumbling, and then through the floor, and on until it falls below the threshold.
    void Drop() {
        const Vec3 stood = Body().Position();
        // The tumble gives the recovery a pose to put right: a car that merely got its position
        // back would still lie tilted.
        Body().Teleport({stood + Vec3(0.0f, 4.0f, 0.0f), math::Euler(40.0f, Yaw(), 70.0f)});
        RunFor(0.1);
        // Three metres to the side, so that a respawn above the point of the fall can be told from
        // one where the car stood. From -4.5 m at 10 m/s downwards it passes -5 m within about
        // 0.05 s.
        Body().Teleport({stood + Vec3(3.0f, -4.5f, 0.0f), Body().Rotation()});
        Body().SetVelocity({5.0f, -10.0f, 0.0f});
        EXPECT_TRUE(RunUntil([this] { return log.Contains("fell below Y=-5"); }, 2.0));
    }
};

TEST_F(VehicleRespawnBehaviourTest, AFallenCarIsPutBackUprightOnTheGroundWhereItLastStoodWithItsHeading) {
    Body().Teleport(Pose::Facing({40.0f, 0.2f, -25.0f}, 120.0f));
    // Time to settle on its wheels, so that this spot and heading become the last grounded ones.
    RunFor(0.5);
    const Vec3 stood = Body().Position();

    Drop();
    const Pose pose = Body().GetPose();
    EXPECT_NEAR(pose.position.x, stood.x, 0.1f);
    EXPECT_NEAR(pose.position.z, stood.z, 0.1f);
    EXPECT_NEAR(pose.position.y, 1.5f, 0.1f) << "1.5 m above the floor";
    EXPECT_NEAR(math::DeltaAngle(math::Yaw(pose.Forward()), 120.0f), 0.0f, 1.0f);
    EXPECT_LT(math::Angle(pose.Up(), math::Up), 1.0f);
    // It was thrown at about 11 m/s, so the respawn must also take its speed away.
    EXPECT_LT(glm::length(Body().Velocity()), 1.0f);
    EXPECT_TRUE(log.Contains("[VehicleRespawnBehaviour] 'Car' fell below Y=-5; respawned at "));
    EXPECT_TRUE(log.Contains("(last grounded position)."));

    RunFor(2.0);
    EXPECT_TRUE(Controller().isGrounded) << "and lands on its wheels";
}

TEST_F(VehicleRespawnBehaviourTest, ARespawnEndsARunningBoost) {
    SaveManager::SetNitroCount(1);
    NitroBehaviour& nitro = *car->nitroBehaviour;
    ASSERT_TRUE(nitro.TryActivate());
    RunFor(0.2);
    Drop();
    EXPECT_FALSE(nitro.IsActive());
    // The boost is cancelled without switching the behaviour off, so that the next charge can
    // still be used.
    EXPECT_TRUE(nitro.IsEnabled());
}

TEST_F(VehicleRespawnBehaviourTest, WithNowhereToGoItRetriesForThreeSecondsAndThenGivesUp) {
    // With the floor gone and no spawn points in the scene, there is no target to find.
    floor->Object().DestroyNow();
    Drop();
    // Logged once, however many times the search is repeated; together with the final message that
    // makes the two errors counted below.
    EXPECT_EQ(log.Count("no respawn target could be resolved"), 1);
    // 2.8 s is still within the three seconds of retrying, and 0.3 s more goes past them.
    RunFor(2.8);
    EXPECT_TRUE(Recovery().IsEnabled());
    RunFor(0.3);
    EXPECT_FALSE(Recovery().IsEnabled());
    EXPECT_EQ(log.Count("could not be recovered within 3s; disabling fall recovery on this vehicle."), 1);
    EXPECT_EQ(log.Errors().size(), 2u);
    log.Clear();
}

TEST_F(VehicleRespawnBehaviourTest, WithoutGroundBelowTheCarGoesToTheNearestRoomPlaceElseTheScenesSpawnPoint) {
    SceneObject& spawn = SceneObject::Create("VehicleSpawnPoint");
    spawn.GetTransform().SetPose(Pose::Facing({-12.0f, 0.0f, 7.0f}, 200.0f));
    // Set from the start, so the first drop also shows that a room place is preferred to it.
    gameManager->vehicleSpawnPoint = &spawn.GetTransform();
    SceneObject& room = SceneObject::Create("MultiplayerSpawnPoints");
    // Seen from (900, 0), the places lie about 940, 50.2 and 40.3 m away, so the last is the
    // nearest. It isn't the first in the list, and its heading differs from the others', so
    // picking the wrong one would show.
    for (const Pose& place : {Pose::Facing({-40.0f, 0.0f, 0.0f}, 0.0f), Pose::Facing({850.0f, 0.0f, -5.0f}, 270.0f),
                              Pose::Facing({860.0f, 0.0f, 5.0f}, 90.0f)}) {
        room.AddChild("Place", place.position).GetTransform().SetRotation(place.rotation);
    }
    room.AddComponent<MultiplayerSpawnPoints>();
    Body().Teleport(Pose::Facing({900.0f, 0.2f, 0.0f}, 0.0f));
    RunFor(0.5);
    floor->GetTransform().SetPosition({-300.0f, -1.0f, 0.0f}); // the floor no longer reaches where the car stood

    Drop();
    EXPECT_NEAR(glm::distance(Body().Position(), Vec3(860.0f, 1.5f, 5.0f)), 0.0f, 0.1f);
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 90.0f), 0.0f, 1.0f);
    EXPECT_TRUE(log.Contains("(multiplayer spawn slot)."));

    // With the room's places inactive, only the scene's spawn point is left.
    room.SetActive(false);
    // Drop waits for a message that the first fall has already logged, so without this it would
    // return at once.
    log.Clear();
    Body().Teleport(Pose::Facing({900.0f, 0.2f, 0.0f}, 0.0f));
    RunFor(0.5);
    Drop();
    EXPECT_NEAR(glm::distance(Body().Position(), Vec3(-12.0f, 1.5f, 7.0f)), 0.0f, 0.1f);
    EXPECT_NEAR(math::DeltaAngle(Yaw(), 200.0f), 0.0f, 1.0f);
    EXPECT_TRUE(log.Contains("(scene spawn point)."));
}

// These need the city's own lanes, quay and stunt park, which the bare floor doesn't have.
class VehicleRespawnInTheCityTest : public JourneyTest {};

TEST_F(VehicleRespawnInTheCityTest, ACarThatFallsThroughTheStreetComesBackAboveTheNearestLaneFacingAlongIt) {
    StartInCity();
    game->Place(Pose::Facing({3.0f, 0.0f, -150.0f}, 30.0f));
    game->Run(1.0);
    MainVehicleBehaviour& car = *game->Car();
    RigidBody& body = *car.rigidbody;
    const Traffic& traffic = *Traffic::Running();
    // Looked up before the fall, from where the car stands, as the target that recovery is
    // expected to choose.
    const Waypoint& nearest = *traffic.ClosestWaypoint(body.Position());
    ASSERT_FALSE(nearest.neighbours.empty());
    // The lane's direction is taken as the way to the waypoint's first neighbour, flattened so
    // that a sloping street doesn't tilt the expected heading.
    const Vec3 along = math::Flat(traffic.WaypointAt(nearest.neighbours.front())->position - nearest.position);

    body.Teleport({body.Position() + Vec3(0.0f, 5.0f, 0.0f), math::Euler(0.0f, 30.0f, 120.0f)});
    game->Run(0.1);
    // Five metres up and then fifteen down leave it about 10 m under the street, past the
    // threshold.
    body.Teleport({body.Position() + Vec3(0.0f, -15.0f, 0.0f), body.Rotation()});
    ASSERT_TRUE(game->RunUntil([&] { return log.Contains("respawned at"); }, 2.0));
    EXPECT_NEAR(glm::distance(body.Position(), nearest.position + math::Up * 1.5f), 0.0f, 0.1f);
    EXPECT_NEAR(math::Angle(body.GetPose().Forward(), glm::normalize(along)), 0.0f, 1.0f);
    // The car had stood on the street for a second, so the lane is chosen ahead of the last
    // grounded position.
    EXPECT_TRUE(log.Contains("(traffic waypoint '" + nearest.name + "')."));

    game->Run(2.0);
    EXPECT_TRUE(car.vehicleController->isGrounded) << "and it lands on the road";
}

/// Sunk under the quay's deck, in the water below, well above the height that counts as fallen.
TEST_F(VehicleRespawnInTheCityTest, ACarSunkUnderADeckIsFetchedBackOnTopOfTheGround) {
    StartInCity();
    MainVehicleBehaviour& car = *game->Car();
    RigidBody& body = *car.rigidbody;
    body.Teleport(Pose::Facing({-61.5f, -1.26f, -656.9f}, 180.0f));
    body.SetVelocity(math::Zero);
    // A different message from that of a fall: at -1.26 m the height check doesn't fire, and it is
    // the ground above the car that gives it away.
    ASSERT_TRUE(game->RunUntil([&] { return log.Contains("sank under the ground; respawned at"); }, 2.0))
        << "at " << body.Position().y;
    game->Run(2.0);
    EXPECT_GT(body.Position().y, -0.1f);
    EXPECT_TRUE(car.vehicleController->isGrounded);
    EXPECT_FALSE(VehicleSetDown::IsUnderGround(body));
}

/// Neither sinking through the road nor dropping from where fall recovery puts it is a jump.
TEST_F(VehicleRespawnInTheCityTest, ACarThatSinksOrIsSetDownScoresNoAirtime) {
    StartInCity();
    game->Place(Pose::Facing({3.0f, 0.0f, -150.0f}, 30.0f));
    game->Run(1.0);
    MainVehicleBehaviour& car = *game->Car();
    int jumps = 0;
    // Added only after the car has settled from being placed, so the count covers the sinking, the
    // respawn and the drop that follows.
    car.airtimeRewardBehaviour->AirStarted.Add([&] { ++jumps; });
    RigidBody& body = *car.rigidbody;
    body.Teleport({body.Position() + math::Down * 1.6f, body.Rotation()}); // too short a way to count as a teleport
    ASSERT_TRUE(game->RunUntil([&] { return log.Contains("respawned at"); }, 3.0));
    // Long enough for the drop from the respawn height to end, as that drop is what could be taken
    // for a jump.
    game->Run(2.0);
    EXPECT_TRUE(car.vehicleController->isGrounded);
    EXPECT_EQ(jumps, 0);
}

/// The stunt park's tall ramp and its highest mound are hollow, with the yard's ground going on inside them, higher
/// than the search for ground reaches from a point on that ground. Set down there, a car stands beside them; put
/// inside one by any other means, it is fetched out.
TEST_F(VehicleRespawnInTheCityTest, ACarIsNeverLeftSealedInsideARampOrAMound) {
    StartInCity();
    MainVehicleBehaviour& car = *game->Car();
    RigidBody& body = *car.rigidbody;
    // Looks for ground above the car, from 0.7 m over its origin and up to 20 m higher. Its own
    // body is ignored, or its roof could be hit first.
    const auto roofed = [&] {
        return Physics::CastRay({body.Position() + math::Up * 0.7f, math::Up}, 20.0f,
                                {.layers = VehicleSetDown::GroundMask, .ignoredBody = &body})
            .has_value();
    };
    for (const Vec3& inside : {Vec3{-565.0f, 0.0f, 90.0f}, Vec3{-525.0f, 0.0f, 340.0f}}) {
        SCOPED_TRACE(fmt::format("{}, {}", inside.x, inside.z));
        game->Place(Pose::Facing(inside, 0.0f));
        // Checked before any step runs, so it is the set-down itself that has to choose a clear
        // spot and not a later recovery.
        EXPECT_FALSE(roofed()) << "set down at " << body.Position().y;
        game->Run(2.0);
        EXPECT_FALSE(roofed());
        EXPECT_TRUE(car.vehicleController->isGrounded) << "on the yard, or rolling down the ramp's foot";

        // Keeps the wait below from matching the message of the previous round.
        log.Clear();
        // Teleport puts the car exactly there without the search for a clear spot that Place
        // makes, so only recovery can get it out.
        body.Teleport(Pose::Facing(inside + math::Up * 0.1f, 0.0f));
        body.SetVelocity(math::Zero);
        ASSERT_TRUE(game->RunUntil([&] { return log.Contains("sank under the ground; respawned at"); }, 3.0));
        game->Run(2.0);
        EXPECT_FALSE(roofed());
        EXPECT_TRUE(car.vehicleController->isGrounded);
    }
}

} // namespace
} // namespace tolvane
