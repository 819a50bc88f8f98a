#include "engine/physics/RigidBody.h"
#include "multiplayer/RoomJourney.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "services/traffic/Traffic.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {
namespace {

using OwnerTeleportJourney = RoomJourney;

// Standing on a lane, the car drops just below the world and is put back 1.5 m above the lane. Neither move is long
// enough to read as a jump by itself, so only the car's own notice makes the other player snap it.
TEST_F(OwnerTeleportJourney, ACarPutBackAfterAFallJumpsThereForTheOtherPlayersEvenAShortWayOff) {
    QuickJoinIntoCity();
    ASSERT_TRUE(OtherStarts({.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}).ok);

    MainVehicleBehaviour& car = *GameManager::Instance()->SpawnedVehicle();
    ASSERT_TRUE(RunWithOtherUntil([&] { return NetworkVehicle::TryGetForCar(car) != nullptr; }, 10.0));
    const ObjectId id = NetworkVehicle::TryGetForCar(car)->Networked()->Id();
    Vec3 spot = car.GetTransform().Position();
    if (const Traffic* traffic = Traffic::Running()) {
        if (const Waypoint* lane = traffic->ClosestWaypoint(spot)) {
            spot = lane->position;
        }
    }
    game->Place(Pose::Facing(spot, 0.0f));
    ASSERT_TRUE(RunWithOtherUntil([&] { return other->FindObject(id) != nullptr; }, 10.0));
    RunWithOther(1.0);
    const std::uint32_t jumps = other->FindObject(id)->TeleportKey();

    car.rigidbody->Teleport({spot + Vec3(0.0f, -5.6f, 0.0f), car.rigidbody->Rotation()});
    ASSERT_TRUE(RunWithOtherUntil([&] { return log.Contains("respawned at"); }, 5.0));
    EXPECT_LT(glm::distance(car.rigidbody->Position(), spot), 8.0f);
    // Game time runs ahead of the packets on a busy machine; only the notice ever changes the key, so wait long.
    EXPECT_TRUE(RunWithOtherUntil([&] { return other->FindObject(id)->TeleportKey() != jumps; }, 30.0));
}

} // namespace
} // namespace tolvane
