/*
 * Plays whole seat changes between the running game and a second room client, `other`, which runs
 * alongside it in the RunWithOther calls. The fixture's helpers bring both into one room, get the
 * player out of the car and lay a second car within reach; the tests then press the real buttons
 * and keys and compare what each side sees. Either the game or the other player can be the room's
 * master, and that decides who must answer seat requests. Steps depend on replication, so nearly
 * every action is followed by a wait for its effect before the next one.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/DiskWriter.h"
#include "multiplayer/RoomJourney.h"
#include "multiplayer/seats/MultiplayerSeatController.h"
#include "multiplayer/seats/SessionArbiter.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "shell/save/SaveManager.h"
#include "shell/save/VehicleSaveData.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

namespace tolvane {
namespace {

constexpr std::uint32_t NetworkedCarKey = 0x4E564331; // the keys of the networked car and seat referee templates
constexpr std::uint32_t RefereeKey = 0x53415231;

/// Seats in a room, played: the player leaves their own car, walks up to a car that another player left, and takes it.
class SeatJourney : public RoomJourney {
protected:
    /// A car that the other player spawned and left: nobody drives it, and it is theirs.
    RoomObject& OthersLeftCar(const Pose& pose, VehicleID model = VehicleID::GTR_R35) {
        // The packed look fills words 0 to 4, the layout that lookOf reads back in a later test.
        // Words not set here stay zero.
        const VehicleStaticData look = NetworkDataCodec::Pack(model, VehicleSaveData{});
        std::vector<std::uint32_t> words(NetworkVehicle::WordCount);
        std::ranges::copy(std::array{look.Word0, look.Word1, look.Word2, look.Word3, look.Word4}, words.begin());
        words[NetworkVehicle::OriginalOwnerWord] = other->LocalPlayer();
        return other->Spawn(NetworkedCarKey, AuthorityRule::StayWithoutHolder, pose, std::move(words));
    }

    // Collects raw pointers out of the registry, skipping empty entries. They are borrowed, so use
    // them before running further frames in which a car could go.
    static std::vector<NetworkVehicle*> DrivenBy(PlayerId player) {
        std::vector<NetworkVehicle*> driven;
        for (const Ref<NetworkVehicle>& vehicle : NetworkVehicle::All()) {
            if (vehicle && vehicle->Driver() == player) {
                driven.push_back(vehicle.Get());
            }
        }
        return driven;
    }

    /// From driving, out of the car, until the player walks and the seat controller is idle.
    void GetOut() {
        game->Click("exitVehicleButton");
        const Ref<OnFootModeController> onFoot = OnFootModeController::Instance();
        ASSERT_TRUE(RunWithOtherUntil(
            [&] { return onFoot->IsOnFoot() && !MultiplayerManager::Instance()->SeatController->IsBusy(); }, 10.0));
    }

    /// The other player, with the given car left in reach of the walker, and the player's own car 3 m the other way.
    /// `lying` is how the other player's car lies, about its own axes, that far above the ground.
    RoomObject& TheirCarInReach(const MainVehicleBehaviour& own, const Pose& lying = {}) {
        const Vec3 walker = OnFootModeController::Instance()->Character()->GetTransform().Position();
        const Pose ownPose = own.GetTransform().GetPose();
        // Points from the player's car through the walker, flattened to the ground. With the car
        // at x = 0 and the walker at x = 1.5, the own car moves to -1.5 and the other lands at
        // 3.5: 3 m and 2 m from the walker, so theirs is the nearer. The walker must not stand
        // exactly over the car's origin, or there is no direction to normalise.
        const Vec3 away = math::Normalized(math::Flat(walker - ownPose.position));
        game->Place({Vec3(walker.x, ownPose.position.y, walker.z) - away * 3.0f, ownPose.rotation});
        const Pose left{Vec3(walker.x, ownPose.position.y, walker.z) + away * 2.0f, ownPose.rotation};
        // The lift is added in world axes, while the extra rotation is multiplied on the right and
        // so turns the car about its own axes. Both start from the height and heading of the
        // player's car, which is why the same model is used.
        RoomObject& theirs =
            OthersLeftCar({left.position + lying.position, left.rotation * lying.rotation}, own.vehicleID);
        // A fatal assertion can't be used in a function that returns a value, so a timeout here is
        // recorded and the car is returned all the same.
        EXPECT_TRUE(RunWithOtherUntil(
            [&] {
                // The player's own car registered first, so with two entries the last one is the
                // game's copy of the other player's car. Until then the null keeps the wait going.
                const NetworkVehicle* const copy =
                    NetworkVehicle::All().size() == 2 ? NetworkVehicle::All().back().Get() : nullptr;
                return copy && copy->IsVisualReady() &&
                       MultiplayerManager::Instance()->SeatController->CanEnterAnyVehicleNow();
            },
            10.0));
        return theirs;
    }

    /// A blow at the nose from a wall at 20 m/s, as the physics reports one.
    static void Crash(MainVehicleBehaviour& car) {
        const Transform& at = car.GetTransform();
        SceneObject& wall = SceneObject::Create("Wall");
        // At 40 m ahead the wall is far from the contact reported at 2.1 m. It only lends the
        // report a collider; no real impact takes place.
        wall.GetTransform().SetPosition(at.TransformPoint({0.0f, 0.6f, 40.0f}));
        // The contact normal, the relative velocity and the impulse all point backwards along the
        // car's forward axis, as they must for a frontal hit. Turn them together if the blow is to
        // come from another side.
        const std::array<ContactPoint, 1> contacts{{{at.TransformPoint({0.0f, 0.6f, 2.1f}), -at.Forward()}}};
        car.Object().SendCollisionEnter({.collider = &wall.AddComponent<BoxCollider>(),
                                         .relativeVelocity = at.Forward() * -20.0f,
                                         .impulse = -at.Forward() * 20000.0f,
                                         .contacts = contacts});
    }

    /// Every damage file in the data folder, by name, with its length and a hash of its bytes.
    static std::map<std::string, std::pair<std::size_t, std::size_t>> DamageFiles() {
        std::map<std::string, std::pair<std::size_t, std::size_t>> files;
        // The model named here doesn't matter: its path is only used to find the folder, and files
        // of every model are listed.
        for (const auto& entry : std::filesystem::directory_iterator(
                 VehicleDamagePersistence::FilePathFor(VehicleID::Supra).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("vdmg_") || name.starts_with("dmg_")) {
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                // Hashes are compared between two snapshots of one run, so std::hash will do; its
                // values needn't be the same in another run or library.
                files[name] = {bytes.size(), std::hash<std::string>{}(bytes)};
            }
        }
        return files;
    }

    /// The player's own car dented and worn, and both written down.
    static void DentAndSave(MainVehicleBehaviour& own) {
        Crash(own);
        own.damageReceiver->SaveAllDamage();
        // Damage files are written in the background. Without this wait, a snapshot taken next
        // could miss the file or catch it too early, and a later comparison would fail for no
        // reason of the test's own.
        DiskWriter::WaitForAll();
        // These two checks give the later comparisons their meaning: with no file and no wear on
        // record, "unchanged" would hold even if the dent had never been saved.
        ASSERT_TRUE(DamageFiles().contains(VehicleDamagePersistence::FilePathFor(own.vehicleID).filename().string()));
        ASSERT_GT(SaveManager::GetVehicle(own.vehicleID).engineDamage, 0.0f);
    }

    /// The player's own car, and what its save and the damage files held, once both players are in one room and that
    /// car has been dented and saved.
    struct DentedCar {
        // Tests unpack this struct by position in a structured binding, so the order of the
        // members matters.
        Ref<MainVehicleBehaviour> car;
        VehicleSaveData record;
        std::map<std::string, std::pair<std::size_t, std::size_t>> files;
    };
    /// From the garage, through the lobby, into the room of that name that the other player made and referees.
    void JoinTheOthersRoom(const std::string& name) {
        // Call this inside ASSERT_NO_FATAL_FAILURE: a failed ASSERT returns from the helper alone
        // and would let the test run on without a room.
        StartInGarage();
        ASSERT_TRUE(OtherStarts({.mode = StartMode::Create,
                                 .roomName = name + "#1000",
                                 .properties = {{"n", name}, {"pw", 0}, {"pwh", 0}}})
                        .ok);
        // The referee is spawned before the game joins, while the other player is alone in the
        // room and its master, so the game meets a referee that is already held by somebody else.
        refereeId = other->Spawn(RefereeKey, AuthorityRule::PassToMaster, {}, {}).Id();
        game->Click("playButton");
        game->UntilView("ModeSelectScreen");
        game->Click("multiplayerButton");
        ASSERT_TRUE(RunWithOtherUntil([&] { return game->ShowsText("1 ROOM FOUND"); }, 20.0));
        game->Click("joinButton");
        ASSERT_TRUE(RunWithOtherUntil([&] { return game->ShowsView("GameplayScreen"); }, 60.0));
        const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
        // The gameplay screen can show before the referee's copy has arrived. Seat requests go to
        // that copy, so the helper returns only once the manager has it.
        ASSERT_TRUE(RunWithOtherUntil([&] { return static_cast<bool>(multiplayer->Arbiter); }, 10.0));
    }

    // Stays zero until JoinTheOthersRoom has run; tests that join another way have to find the
    // referee by themselves.
    ObjectId refereeId = 0;

    void JoinWithTheOtherAndDentTheOwnCar(DentedCar& dented) {
        // The game enters first and is therefore the master, with the referee on its side.
        // JoinTheOthersRoom sets up the opposite case.
        QuickJoinIntoCity();
        ASSERT_TRUE(OtherStarts({.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}).ok);
        dented.car = GameManager::Instance()->SpawnedVehicle();
        ASSERT_NO_FATAL_FAILURE(DentAndSave(*dented.car));
        // Record and files are read after DentAndSave has waited for the disk, which makes them a
        // settled baseline.
        dented.record = SaveManager::GetVehicle(dented.car->vehicleID);
        dented.files = DamageFiles();
    }
};

TEST_F(SeatJourney, ACarLeftByAnotherPlayerIsTakenOnceAndAPressDuringTheEntryTakesNoSecond) {
    QuickJoinIntoCity();
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    ASSERT_TRUE(multiplayer && multiplayer->IsInSession());
    const PlayerId me = multiplayer->SessionRunner()->LocalPlayer();
    ASSERT_TRUE(OtherStarts({.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}).ok);
    // Quick join could in principle open a second room, and then nothing below would be shared
    // between the two players.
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
    // The wait above can be satisfied by the player's own car, which is also in reach. This one
    // holds until the other car's copy has come in and is ready to be seen, so that the key press
    // has both to choose from.
    ASSERT_TRUE(RunWithOtherUntil(
        [&] {
            const NetworkVehicle* const copy =
                NetworkVehicle::All().size() == 2 ? NetworkVehicle::All().back().Get() : nullptr;
            return copy && copy->IsVisualReady();
        },
        10.0));

    game->PressKey("E");
    // Authority changes hands while the player still counts as on foot. That gap is the moment in
    // which the second press has to land.
    ASSERT_TRUE(RunWithOtherUntil([&] { return theirs.StateAuthority() == me; }, 10.0));
    game->PressKey("E"); // again while the walker still blends into the seat
    ASSERT_TRUE(RunWithOtherUntil([&] { return !onFoot->IsOnFoot(); }, 10.0));
    // Gives a second entry, had the extra press started one, time to show up before the seats are
    // counted.
    RunWithOther(1.0);

    const std::vector<NetworkVehicle*> driven = DrivenBy(me);
    ASSERT_EQ(driven.size(), 1u) << "one seat for one player";
    EXPECT_EQ(driven[0]->Networked()->Id(), theirs.Id());
    // One seat is recorded in several places: the seat controller, the game manager and the driver
    // word in the other player's copy. All of them have to name the same car.
    EXPECT_EQ(multiplayer->SeatController->CurrentVehicle(), driven[0]);
    EXPECT_EQ(GameManager::Instance()->SpawnedVehicle(), driven[0]->Car());
    EXPECT_NE(GameManager::Instance()->SpawnedVehicle(), own);
    EXPECT_EQ(theirs.Word(NetworkVehicle::DriverWord), me) << "the other player sees who drives their car now";
}

// Saves and damage files are looked up by model, not by car. With two cars of one model, anything
// written for the borrowed one would land on the player's own record, which is what the
// comparisons at the end would reveal.
TEST_F(SeatJourney, ABorrowedCarOfTheSameModelIsCrashedAndRepairedWithoutTouchingEitherPlayersSave) {
    DentedCar dented;
    ASSERT_NO_FATAL_FAILURE(JoinWithTheOtherAndDentTheOwnCar(dented));
    // These are references into `dented`, so it has to stay unchanged for the rest of the test.
    const auto& [own, record, files] = dented;
    const PlayerId me = MultiplayerManager::Instance()->SessionRunner()->LocalPlayer();

    GetOut();
    RoomObject& theirs = TheirCarInReach(*own);
    const auto lookOf = [](const RoomObject& car) {
        std::vector<std::uint32_t> words;
        for (int word = 0; word < 5; ++word) {
            words.push_back(car.Word(word));
        }
        return words;
    };
    const std::vector<std::uint32_t> look = lookOf(theirs);
    game->PressKey("E");
    ASSERT_TRUE(RunWithOtherUntil(
        [&] { return theirs.StateAuthority() == me && !OnFootModeController::Instance()->IsOnFoot(); }, 10.0));
    const Ref<MainVehicleBehaviour> borrowed = GameManager::Instance()->SpawnedVehicle();
    ASSERT_NE(borrowed, own);

    Crash(*borrowed);
    // Proves that the crash did register and reached the other player; otherwise an untouched save
    // would prove nothing.
    ASSERT_TRUE(RunWithOtherUntil([&] { return theirs.Word(NetworkVehicle::EngineDamageWord) > 0; }, 5.0));
    RunWithOther(1.5); // longer than a damage file's save waits
    game->Click("fixButton");
    // The car was spawned with this word at zero, so exactly 1 means that a single repair was
    // counted.
    ASSERT_TRUE(RunWithOtherUntil([&] { return theirs.Word(NetworkVehicle::RepairEpochWord) == 1; }, 10.0));
    EXPECT_EQ(borrowed->damageReceiver->EngineHealth(), VehicleDamageReceiver::MaxHealth);
    // A repair could write or delete a damage file with the same delay as a crash, so the files
    // get that time again before they are compared.
    RunWithOther(1.5);

    EXPECT_EQ(SaveManager::GetVehicle(own->vehicleID), record) << "the player's own car of that model keeps its wear";
    EXPECT_EQ(DamageFiles(), files) << "no damage file was written or deleted for the borrowed car";
    EXPECT_EQ(lookOf(theirs), look) << "their car's look is not rewritten";
    EXPECT_EQ(theirs.Word(NetworkVehicle::OriginalOwnerWord), other->LocalPlayer()) << "the car stays theirs";
}

TEST_F(SeatJourney, ARepairByWhoeverTookThePlayersCarLeavesThePlayersSaveAndDamageFile) {
    DentedCar dented;
    ASSERT_NO_FATAL_FAILURE(JoinWithTheOtherAndDentTheOwnCar(dented));
    const auto& [own, record, files] = dented;
    GetOut();

    // No other car has been spawned, so the first entry is the player's own. `mine` is the game's
    // view of it and `taken` the other client's view of the same networked object; the test writes
    // to one and reads from the other.
    NetworkVehicle* const mine = NetworkVehicle::All().front().Get();
    RoomObject& taken = *other->FindObject(mine->Networked()->Id());
    // The other player asks the player's referee for the seat first, as every game's seat controller does.
    bool granted = false;
    other->RpcReceived.Add([&](const RoomRpc& rpc) {
        const auto result = SessionArbiter::DecodeResult(rpc.payload);
        // Once set, the flag stays set, so later messages can't take the grant back. DecodeResult
        // gives nothing for a payload of the wrong size, hence the check before it is
        // dereferenced.
        granted =
            granted || (rpc.key == SessionArbiter::KeySeatResult && result && *result == std::pair(taken.Id(), true));
    });
    // The game spawned this referee, so refereeId is not set. It is told apart by its authority
    // rule, which the cars don't share.
    const auto referee = std::ranges::find_if(
        other->Objects(), [](const auto& each) { return each.second->Rule() == AuthorityRule::PassToMaster; });
    ASSERT_NE(referee, other->Objects().end());
    other->SendRpc(*referee->second, SessionArbiter::KeyRequestSeat, NoPlayer,
                   SessionArbiter::EncodeRequest(taken.Id()));
    ASSERT_TRUE(RunWithOtherUntil([&] { return granted; }, 10.0));
    // Asked for only after the grant, since the room hands a car over on the referee's word.
    other->RequestStateAuthority(taken);
    // Both ends must have seen the handover before the words are written: the other client needs
    // authority to write them, and the game must no longer hold the car as its own.
    ASSERT_TRUE(
        RunWithOtherUntil([&] { return taken.HasStateAuthority() && !mine->Networked()->HasStateAuthority(); }, 10.0));
    taken.SetWord(NetworkVehicle::DriverWord, other->LocalPlayer());
    // A repair is announced by raising the epoch, not by sending a health value. Adding one to the
    // current word works whatever number of repairs came before.
    taken.SetWord(NetworkVehicle::RepairEpochWord, taken.Word(NetworkVehicle::RepairEpochWord) + 1);
    ASSERT_TRUE(
        RunWithOtherUntil([&] { return mine->RepairEpoch() == taken.Word(NetworkVehicle::RepairEpochWord); }, 10.0));
    RunWithOther(1.5);

    EXPECT_EQ(own->damageReceiver->EngineHealth(), VehicleDamageReceiver::MaxHealth) << "the copy shows the repair";
    // The recorded engine damage was above zero when it was saved, so equality here means that the
    // wear is still on record although the copy in the scene is back at full health.
    EXPECT_EQ(SaveManager::GetVehicle(own->vehicleID), record);
    EXPECT_EQ(DamageFiles(), files) << "the player's damage file stays as it was";
}

TEST_F(SeatJourney, APlayerWhoIsNotTheMasterTakesACarOnTheMastersGrant) {
    ASSERT_NO_FATAL_FAILURE(JoinTheOthersRoom("Grant"));
    // The other player's referee grants every seat, as the room's master does: the grant, then the answer.
    RoomObject& referee = *other->FindObject(refereeId);
    // Plays the referee by hand, and has to be in place before GetOut, whose exit is the first
    // request. Both kinds of request carry the same payload, a car id, so the key alone tells them
    // apart.
    other->RpcReceived.Add([&](const RoomRpc& rpc) {
        const std::optional<ObjectId> car = SessionArbiter::DecodeRequest(rpc.payload);
        if (car && rpc.key == SessionArbiter::KeyRequestSeat) {
            // The grant goes first, so authority is already on its way when the answer tells the
            // player to go ahead.
            other->GrantStateAuthority(*car, rpc.sender);
            other->SendRpc(referee, SessionArbiter::KeySeatResult, rpc.sender,
                           SessionArbiter::EncodeResult(*car, true));
        } else if (car && rpc.key == SessionArbiter::KeyRequestExit) {
            // An exit needs no grant, but it does need an answer, or the player would be left
            // waiting in the car.
            other->SendRpc(referee, SessionArbiter::KeyExitResult, rpc.sender,
                           SessionArbiter::EncodeResult(*car, true));
        }
    });
    const Ref<MainVehicleBehaviour> own = GameManager::Instance()->SpawnedVehicle();
    GetOut();
    RoomObject& theirs = TheirCarInReach(*own);
    const PlayerId me = MultiplayerManager::Instance()->SessionRunner()->LocalPlayer();

    game->PressKey("E");
    ASSERT_TRUE(RunWithOtherUntil(
        [&] { return theirs.StateAuthority() == me && !OnFootModeController::Instance()->IsOnFoot(); }, 10.0));
    EXPECT_NE(GameManager::Instance()->SpawnedVehicle(), own);
    EXPECT_EQ(DrivenBy(me).size(), 1u);
    // The driver word is replicated apart from the change of authority, so it gets half a second
    // to reach the other client.
    RunWithOther(0.5);
    EXPECT_EQ(theirs.Word(NetworkVehicle::DriverWord), me);
}

TEST_F(SeatJourney, ACarLeftOnItsRoofIsTakenOverStandingOnItsWheels) {
    QuickJoinIntoCity();
    ASSERT_TRUE(OtherStarts({.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}).ok);
    const Ref<MainVehicleBehaviour> own = GameManager::Instance()->SpawnedVehicle();
    GetOut();
    // Rolled by 180 degrees and lifted by 1.4 m, so that the upturned body isn't placed in the
    // ground.
    RoomObject& theirs = TheirCarInReach(*own, {math::Up * 1.4f, math::Euler(0.0f, 0.0f, 180.0f)});
    // Taken before the entry, because taking the car over moves it.
    const Vec3 left = theirs.GetPose().position;
    const PlayerId me = MultiplayerManager::Instance()->SessionRunner()->LocalPlayer();

    game->PressKey("E");
    ASSERT_TRUE(RunWithOtherUntil(
        [&] { return theirs.StateAuthority() == me && !OnFootModeController::Instance()->IsOnFoot(); }, 10.0));
    RunWithOther(1.0); // well within the time after which a car on its roof would right itself
    const MainVehicleBehaviour& taken = *GameManager::Instance()->SpawnedVehicle();
    const Pose stands = taken.GetTransform().GetPose();
    // Up().y is the cosine of the tilt: 1 on the wheels, -1 on the roof. Above 0.99 means within
    // about 8 degrees of upright.
    EXPECT_GT(stands.Up().y, 0.99f);
    EXPECT_TRUE(taken.vehicleController->isGrounded);
    // Heights are left out of this distance, since the car started 1.4 m up and has come down.
    EXPECT_LT(glm::length(math::Flat(stands.position - left)), 4.0f) << "where it was left";
    EXPECT_LT(glm::distance(theirs.GetPose().position, stands.position), 0.5f) << "and the other player sees it there";
}

TEST_F(SeatJourney, AnExitThatOutlivesItsSessionLetsNoExitOfTheNextOnePastTheReferee) {
    // The other player's referee never answers.
    ASSERT_NO_FATAL_FAILURE(JoinTheOthersRoom("Quiet"));
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();

    // The exit waits for the referee, and the room ends meanwhile.
    game->Click("exitVehicleButton");
    // Shows that the exit is really pending when the session is left; had it already finished, the
    // rest would test nothing.
    ASSERT_TRUE(multiplayer->SeatController->IsBusy());
    const Task<> left = multiplayer->LeaveSessionAsync();
    ASSERT_TRUE(RunWithOtherUntil([&] { return left.IsDone(); }, 5.0));
    // Runs past the longest time that the exit waits for an answer, so its continuation has had
    // its chance to act on the ended room.
    RunWithOther(MultiplayerSeatController::ExitResponseTimeout + 0.5);
    EXPECT_FALSE(OnFootModeController::Instance()->IsOnFoot()) << "the exit of an ended room went on regardless";

    // The next room's first exit asks its referee all the same.
    multiplayer->SetPendingJoin(*other->CurrentRoom());
    const Task<MultiplayerManager::SessionStartOutcome> again = multiplayer->StartPendingSessionAsync();
    ASSERT_TRUE(RunWithOtherUntil([&] { return again.IsDone(); }, 10.0));
    ASSERT_TRUE(again.Result().success) << again.Result().errorMessage;
    // This join doesn't lead through a scene change; the player still sits in the same car, and
    // the rigs for it are requested by hand.
    multiplayer->SpawnLocalRigs(*GameManager::Instance()->SpawnedVehicle());
    ASSERT_TRUE(RunWithOtherUntil([&] { return static_cast<bool>(multiplayer->Arbiter); }, 10.0));
    ASSERT_TRUE(RunWithOtherUntil([&] { return !game->Find("exitVehicleButton").empty(); }, 10.0));
    game->Click("exitVehicleButton");
    // Busy means that the exit is waiting for an answer. Had the first exit left behind a pass for
    // the next one, the controller would not be waiting here.
    EXPECT_TRUE(multiplayer->SeatController->IsBusy()) << "the exit went past the referee";
}

} // namespace
} // namespace tolvane
