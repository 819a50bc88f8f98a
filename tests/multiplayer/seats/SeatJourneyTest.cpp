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

constexpr std::uint32_t NetworkedCarKey = 0x4E564331; // the keys of the networked car and seat referee templates
constexpr std::uint32_t RefereeKey = 0x53415231;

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

TEST_F(SeatJourney, AnExitThatOutlivesItsSessionLetsNoExitOfTheNextOnePastTheReferee) {
    StartInGarage();
    // The other player holds the room and its referee, which never answers.
    ASSERT_TRUE(OtherStarts({.mode = StartMode::Create,
                             .roomName = "Quiet#1000",
                             .properties = {{"n", std::string("Quiet")}, {"pw", 0}, {"pwh", 0}}})
                    .ok);
    other->Spawn(RefereeKey, AuthorityRule::PassToMaster, {}, {});
    game->Click("playButton");
    game->UntilView("ModeSelectScreen");
    game->Click("multiplayerButton");
    ASSERT_TRUE(RunWithOtherUntil([&] { return game->ShowsText("1 ROOM FOUND"); }, 20.0));
    game->Click("joinButton");
    ASSERT_TRUE(RunWithOtherUntil([&] { return game->ShowsView("GameplayScreen"); }, 60.0));
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    ASSERT_TRUE(RunWithOtherUntil([&] { return static_cast<bool>(multiplayer->Arbiter); }, 10.0));

    // The exit waits for the referee, and the room ends meanwhile.
    game->Click("exitVehicleButton");
    ASSERT_TRUE(multiplayer->SeatController->IsBusy());
    const Task<> left = multiplayer->LeaveSessionAsync();
    ASSERT_TRUE(RunWithOtherUntil([&] { return left.IsDone(); }, 5.0));
    RunWithOther(MultiplayerSeatController::ExitResponseTimeout + 0.5);
    EXPECT_FALSE(OnFootModeController::Instance()->IsOnFoot()) << "the exit of an ended room went on regardless";

    // The next room's first exit asks its referee all the same.
    multiplayer->SetPendingJoin(*other->CurrentRoom());
    const Task<MultiplayerManager::SessionStartOutcome> again = multiplayer->StartPendingSessionAsync();
    ASSERT_TRUE(RunWithOtherUntil([&] { return again.IsDone(); }, 10.0));
    ASSERT_TRUE(again.Result().success) << again.Result().errorMessage;
    multiplayer->SpawnLocalRigs(*GameManager::Instance()->SpawnedVehicle());
    ASSERT_TRUE(RunWithOtherUntil([&] { return static_cast<bool>(multiplayer->Arbiter); }, 10.0));
    ASSERT_TRUE(RunWithOtherUntil([&] { return !game->Find("exitVehicleButton").empty(); }, 10.0));
    game->Click("exitVehicleButton");
    EXPECT_TRUE(multiplayer->SeatController->IsBusy()) << "the exit went past the referee";
}

} // namespace
} // namespace tolvane
