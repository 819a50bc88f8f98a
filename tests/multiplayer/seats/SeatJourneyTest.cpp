#include "engine/scene/Transform.h"
#include "multiplayer/RoomJourney.h"
#include "multiplayer/seats/MultiplayerSeatController.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "shell/save/VehicleSaveData.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

namespace tolvane {
namespace {

constexpr std::uint32_t NetworkedCarKey = 0x4E564331; // the key of the networked car template

/// Seats in a room, played: the player leaves their own car, walks up to a car that another player left, and takes it.
class SeatJourney : public RoomJourney {
protected:
    void QuickJoinIntoCity() {
        StartInGarage();
        game->Click("playButton");
        game->UntilView("ModeSelectScreen");
        game->Click("multiplayerButton");
        game->UntilView("MultiplayerLobbyScreen", 20.0);
        game->Run(1.0);
        game->Click("quickJoinButton");
        game->UntilView("GameplayScreen", 60.0);
    }

    /// A car that the other player spawned and left: nobody drives it, and it is theirs.
    RoomObject& OthersLeftCar(const Pose& pose) {
        const VehicleStaticData look = NetworkDataCodec::Pack(VehicleID::GTR_R35, VehicleSaveData{});
        std::vector<std::uint32_t> words(NetworkVehicle::WordCount);
        std::ranges::copy(std::array{look.Word0, look.Word1, look.Word2, look.Word3, look.Word4}, words.begin());
        words[NetworkVehicle::OriginalOwnerWord] = other->LocalPlayer();
        return other->Spawn(NetworkedCarKey, AuthorityRule::StayWithoutHolder, pose, std::move(words));
    }

    static std::vector<NetworkVehicle*> DrivenBy(PlayerId player) {
        std::vector<NetworkVehicle*> driven;
        for (const Ref<NetworkVehicle>& vehicle : NetworkVehicle::All()) {
            if (vehicle && vehicle->Driver() == player) {
                driven.push_back(vehicle.Get());
            }
        }
        return driven;
    }
};

TEST_F(SeatJourney, ACarLeftByAnotherPlayerIsTakenOnceAndAPressDuringTheEntryTakesNoSecond) {
    QuickJoinIntoCity();
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    ASSERT_TRUE(multiplayer && multiplayer->IsInSession());
    const PlayerId me = multiplayer->SessionRunner()->LocalPlayer();
    ASSERT_TRUE(OtherStarts({.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}).ok);
    ASSERT_EQ(other->CurrentRoom()->name, multiplayer->SessionRunner()->CurrentRoom()->name);
    const Ref<MainVehicleBehaviour> own = GameManager::Instance()->SpawnedVehicle();

    game->Click("exitVehicleButton");
    const Ref<OnFootModeController> onFoot = OnFootModeController::Instance();
    ASSERT_TRUE(RunWithOtherUntil([&] { return onFoot->IsOnFoot() && !multiplayer->SeatController->IsBusy(); }, 10.0));
    EXPECT_TRUE(DrivenBy(me).empty()) << "the car that the player left has no driver";

    // Both cars within reach of the walker, on either side: the other player's nearer, the player's own 3 m off.
    const Vec3 walker = onFoot->Character()->GetTransform().Position();
    const Pose ownPose = own->GetTransform().GetPose();
    const Vec3 away = math::Normalized(math::Flat(walker - ownPose.position));
    game->Place({Vec3(walker.x, ownPose.position.y, walker.z) - away * 3.0f, ownPose.rotation});
    RoomObject& theirs = OthersLeftCar({Vec3(walker.x, ownPose.position.y, walker.z) + away * 2.0f, ownPose.rotation});
    ASSERT_TRUE(RunWithOtherUntil([&] { return multiplayer->SeatController->CanEnterAnyVehicleNow(); }, 10.0));
    ASSERT_TRUE(RunWithOtherUntil(
        [&] {
            const NetworkVehicle* const copy =
                NetworkVehicle::All().size() == 2 ? NetworkVehicle::All().back().Get() : nullptr;
            return copy && copy->IsVisualReady();
        },
        10.0));

    game->PressKey("E");
    ASSERT_TRUE(RunWithOtherUntil([&] { return theirs.StateAuthority() == me; }, 10.0));
    game->PressKey("E"); // again while the walker still blends into the seat
    ASSERT_TRUE(RunWithOtherUntil([&] { return !onFoot->IsOnFoot(); }, 10.0));
    RunWithOther(1.0);

    const std::vector<NetworkVehicle*> driven = DrivenBy(me);
    ASSERT_EQ(driven.size(), 1u) << "one seat for one player";
    EXPECT_EQ(driven[0]->Networked()->Id(), theirs.Id());
    EXPECT_EQ(multiplayer->SeatController->CurrentVehicle(), driven[0]);
    EXPECT_EQ(GameManager::Instance()->SpawnedVehicle(), driven[0]->Car());
    EXPECT_NE(GameManager::Instance()->SpawnedVehicle(), own);
    EXPECT_EQ(theirs.Word(NetworkVehicle::DriverWord), me) << "the other player sees who drives their car now";
}

} // namespace
} // namespace tolvane
