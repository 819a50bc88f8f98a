#include "multiplayer/session/MultiplayerManager.h"
#include "content/online/OnlineTemplates.h"
#include "engine/core/Provider.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "multiplayer/seats/SessionArbiter.h"
#include "multiplayer/session/MultiplayerKeepAlive.h"
#include "multiplayer/session/MultiplayerRegionService.h"
#include "multiplayer/session/MultiplayerSpawnPoints.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "services/rooms/RoomService.h"
#include "support/EngineTest.h"
#include "support/LoopbackRooms.h"

#include <chrono>
#include <fmt/format.h>
#include <thread>

namespace tolvane {
namespace {

/// A room server of its own, the game's room service pointed at it, and the manager; `Other` clients play the other
/// players, driven by the same frames.
class MultiplayerManagerTest : public EngineTest, protected LoopbackRooms {
protected:
    MultiplayerManagerTest() {
        const std::filesystem::path file = dataFolder.Path() / "rooms.config";
        config.Save(file);
        Provider<RoomService>::Install(std::make_shared<RoomService>(file, std::filesystem::path()));
        MultiplayerManager::CreateIfMissing();
        RunFrames();
        manager = MultiplayerManager::Instance();
    }

    ~MultiplayerManagerTest() override {
        others.clear();
        Provider<RoomService>::Install(nullptr);
    }

    template <class T>
    T AwaitWithOthers(const Task<T>& task) {
        EXPECT_TRUE(RunUntil(
            [&] {
                PumpOthers();
                return task.IsDone();
            },
            20.0));
        return task.Result();
    }

    void PumpOthers() {
        for (const auto& other : others) {
            other->Update();
        }
    }

    RoomClient& Other() {
        others.push_back(std::make_unique<RoomClient>(config));
        return *others.back();
    }

    /// Creates a room as its master, with the scene ready as the city makes it once it is there, and gives the room's
    /// name; empty when it could not be created.
    std::string HostRoom(const char* name) {
        manager->SetPendingCreate(name, "");
        if (!AwaitWithOthers(manager->StartPendingSessionAsync()).success) {
            return {};
        }
        manager->SessionRunner()->SetSceneReady(true);
        return manager->SessionRunner()->CurrentRoom()->name;
    }

    /// Each client is a player of its own, whatever the order in which they were made and enter.
    RoomStartResult Enter(RoomClient& client, RoomStartArgs args) {
        const auto index = std::ranges::find_if(others, [&](const auto& each) { return each.get() == &client; });
        args.auth = Auth(fmt::format("other{}", index - others.begin()));
        return AwaitWithOthers(client.StartAsync(std::move(args)));
    }

    std::vector<RoomEntry> ListedRooms() {
        RoomClient& watcher = Other();
        EXPECT_TRUE(AwaitWithOthers(watcher.JoinLobbyAsync(Auth("watcher"), "eu")).ok);
        return watcher.RoomList();
    }

    std::vector<std::unique_ptr<RoomClient>> others;
    Ref<MultiplayerManager> manager;
};

TEST_F(MultiplayerManagerTest, TheLobbyListsTheRoomsOfTheRegionAndAPasswordIsCheckedByTheServer) {
    ASSERT_TRUE(AwaitWithOthers(manager->ConnectLobbyAsync()));
    EXPECT_EQ(manager->Region().SelectedRegion(), "eu");

    manager->SetPendingCreate("  Alpha  ", "abc");
    const MultiplayerManager::SessionStartOutcome created = AwaitWithOthers(manager->StartPendingSessionAsync());
    ASSERT_TRUE(created.success) << created.errorMessage;
    EXPECT_TRUE(manager->IsInSession());
    EXPECT_FALSE(manager->HasPendingSession());
    EXPECT_FALSE(manager->IsLobbyConnected()); // the start closed it

    const std::vector<RoomEntry> rooms = ListedRooms();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(MultiplayerManager::GetRoomDisplayName(rooms[0]), "Alpha");
    EXPECT_TRUE(MultiplayerManager::SessionHasPassword(rooms[0]));
    EXPECT_TRUE(MultiplayerManager::CheckSessionPassword(rooms[0], "abc"));
    EXPECT_FALSE(MultiplayerManager::CheckSessionPassword(rooms[0], "abd"));

    // A peer that skips the lobby's check, or sends the public hash, is refused by the server.
    const std::string hash = std::to_string(std::get<std::int32_t>(rooms[0].properties.at("pwh")));
    for (const std::string& typed : {std::string("abd"), std::string(), hash}) {
        const RoomStartResult refused =
            Enter(Other(), {.mode = StartMode::Join, .roomName = rooms[0].name, .password = typed});
        EXPECT_EQ(refused.reason, RoomEndReason::WrongPassword) << typed;
    }
    EXPECT_TRUE(Enter(Other(), {.mode = StartMode::Join, .roomName = rooms[0].name, .password = "abc"}).ok);
}

// Leaving the lobby while it connects, as its back button does, is no failed connection.
TEST_F(MultiplayerManagerTest, ALobbyLeftWhileItConnectsEndsAsCancelledWithoutAnError) {
    manager->Region().SetSelectedRegion("eu");
    const Task<bool> connecting = manager->ConnectLobbyAsync();
    ASSERT_FALSE(connecting.IsDone());
    const Task<> leaving = manager->DisconnectLobbyAsync();
    ASSERT_TRUE(RunUntil([&] { return connecting.IsDone() && leaving.IsDone(); }, 20.0));
    EXPECT_THROW(connecting.Result(), OperationCancelled);
    EXPECT_FALSE(manager->IsLobbyConnected());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    EXPECT_TRUE(AwaitWithOthers(manager->ConnectLobbyAsync())); // and the next connection is as good as ever
}

TEST_F(MultiplayerManagerTest, AJoinNeverCreatesAndACreateNeverJoins) {
    // A listed private room that has gone since: the join fails, and no open room of that name appears.
    const RoomEntry vanished{.name = "Hidden#1234",
                             .playerCount = 1,
                             .maxPlayers = 16,
                             .properties = {{"n", std::string("Hidden")}, {"pw", 1}, {"pwh", 77}}};
    manager->SetPendingJoin(vanished, "secret");
    const MultiplayerManager::SessionStartOutcome gone = AwaitWithOthers(manager->StartPendingSessionAsync());
    EXPECT_FALSE(gone.success);
    EXPECT_EQ(gone.errorMessage, "Room no longer exists.");
    EXPECT_TRUE(manager->HasPendingSession()); // a failed start keeps the request
    EXPECT_FALSE(manager->IsInSession());
    RunFrames(); // objects go at the end of a frame
    EXPECT_EQ(manager->Object().Children().size(), 0u) << "a runner was left behind";
    EXPECT_TRUE(ListedRooms().empty());

    // Someone holds the very name that the create drew: the create makes a room of its own.
    manager->SetPendingCreate("Beta", "");
    const std::string drawn = manager->Pending().sessionName;
    RoomClient& stranger = Other();
    ASSERT_TRUE(Enter(stranger, {.mode = StartMode::Create, .roomName = drawn, .properties = {{"pw", 0}}}).ok);
    const MultiplayerManager::SessionStartOutcome created = AwaitWithOthers(manager->StartPendingSessionAsync());
    ASSERT_TRUE(created.success) << created.errorMessage;
    ASSERT_TRUE(manager->SessionRunner()->CurrentRoom());
    EXPECT_NE(manager->SessionRunner()->CurrentRoom()->name, drawn);
    EXPECT_EQ(manager->SessionRunner()->CurrentRoom()->playerCount, 1);
}

TEST_F(MultiplayerManagerTest, ASecondStartOrAFailingOneLeavesNoRunnerBehind) {
    const auto runners = [&] {
        RunFrames(); // objects go at the end of a frame
        return manager->Object().Children().size();
    };
    // Two starts at once: the second is turned away and the first enters.
    manager->SetPendingQuickJoin();
    const Task<MultiplayerManager::SessionStartOutcome> first = manager->StartPendingSessionAsync();
    const Task<MultiplayerManager::SessionStartOutcome> second = manager->StartPendingSessionAsync();
    ASSERT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result().success);
    ASSERT_TRUE(AwaitWithOthers(first).success);
    EXPECT_EQ(runners(), 1u);

    // A start from inside a room replaces that room.
    const std::string left = manager->SessionRunner()->CurrentRoom()->name;
    manager->SetPendingCreate("Next", "");
    ASSERT_TRUE(AwaitWithOthers(manager->StartPendingSessionAsync()).success);
    EXPECT_NE(manager->SessionRunner()->CurrentRoom()->name, left);
    EXPECT_EQ(runners(), 1u);
    EXPECT_EQ(ListedRooms().size(), 1u) << "the room left behind is still open";

    // The service can't be reached at all: the start fails and takes its runner with it.
    Provider<RoomService>::Install(
        std::make_shared<RoomService>(dataFolder.Path() / "missing.config", std::filesystem::path()));
    manager->SetPendingQuickJoin();
    const Task<MultiplayerManager::SessionStartOutcome> failing = manager->StartPendingSessionAsync();
    ASSERT_TRUE(RunUntil([&] { return failing.IsDone(); }, 20.0));
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_FALSE(manager->IsInSession());
    EXPECT_TRUE(manager->HasPendingSession());
    EXPECT_EQ(runners(), 0u) << "a runner was left behind";
    log.Clear();
}

TEST_F(MultiplayerManagerTest, AFullRoomRefusesAndTheRoomPassesToTheNextMasterWhenItsMasterLeaves) {
    RoomClient& host = Other();
    ASSERT_TRUE(Enter(host, {.mode = StartMode::Create,
                             .roomName = "Tiny#1000",
                             .maxPlayers = 2,
                             .properties = {{"n", std::string("Tiny")}, {"pw", 0}, {"pwh", 0}}})
                    .ok);
    manager->SetPendingJoin({.name = "Tiny#1000", .playerCount = 1, .maxPlayers = 2, .properties = {{"pw", 0}}});
    ASSERT_TRUE(AwaitWithOthers(manager->StartPendingSessionAsync()).success);
    EXPECT_FALSE(manager->SessionRunner()->IsMasterClient());

    EXPECT_EQ(Enter(Other(), {.mode = StartMode::Join, .roomName = "Tiny#1000"}).reason, RoomEndReason::RoomFull);

    host.Shutdown();
    ASSERT_TRUE(RunUntil([&] { return manager->SessionRunner()->IsMasterClient(); }, 20.0));
    EXPECT_TRUE(manager->IsInSession());
}

TEST_F(MultiplayerManagerTest, ALostServerIsToldToWhoeverListens) {
    manager->SetPendingQuickJoin();
    ASSERT_TRUE(AwaitWithOthers(manager->StartPendingSessionAsync()).success);
    int told = 0;
    manager->UnexpectedDisconnect.Add([&] { ++told; });

    server->Stop();
    ASSERT_TRUE(RunUntil([&] { return !manager->IsInSession(); }, 30.0));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(manager->ConsumeUnexpectedDisconnectPending());
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("Disconnected from server"),
                                                   testing::HasSubstr("Unexpected session shutdown")));
    manager->UnexpectedDisconnect.Clear();
    log.Clear();
}

TEST_F(MultiplayerManagerTest, ALossThatNobodySawStaysWithItsRoom) {
    manager->SetPendingQuickJoin();
    ASSERT_TRUE(AwaitWithOthers(manager->StartPendingSessionAsync()).success);
    server->Stop();
    ASSERT_TRUE(RunUntil([&] { return !manager->IsInSession(); }, 30.0));

    // Back to the garage without the popup: the next drive alone must not open it.
    Await(manager->OnSceneTransitionAsync(false));
    EXPECT_FALSE(manager->ConsumeUnexpectedDisconnectPending());
    log.Clear();
}

TEST_F(MultiplayerManagerTest, AStoredRegionThatIsNoLongerServedIsDetectedAgain) {
    PreferenceStore::Current().SetString(MultiplayerRegionService::RegionListPrefsKey, "eu,abc;us,40;xx;asia,,3");
    manager->Region().SetSelectedRegion("us"); // allowed, but this service serves "eu" alone
    EXPECT_EQ(manager->Region().Regions(),
              (std::vector<MultiplayerRegionService::RegionSummary>{{"eu", 0}, {"us", 40}}));

    ASSERT_TRUE(AwaitWithOthers(manager->ConnectLobbyAsync()));
    EXPECT_EQ(manager->Region().SelectedRegion(), "eu");
    EXPECT_TRUE(manager->IsLobbyConnected());
    ASSERT_EQ(manager->Region().Regions().size(), 1u);
    EXPECT_GT(manager->Region().PingFor("eu"), 0);
    EXPECT_EQ(manager->Region().PingFor("EU"), 0);
}

TEST_F(MultiplayerManagerTest, AStallWithinTheBudgetKeepsTheRoomAndOneBeyondItEndsIt) {
    manager->SetPendingQuickJoin();
    ASSERT_TRUE(AwaitWithOthers(manager->StartPendingSessionAsync()).success);
    MultiplayerKeepAlive* const keepAlive = manager->SessionRunner()->Object().GetComponent<MultiplayerKeepAlive>();
    ASSERT_NE(keepAlive, nullptr);
    EXPECT_EQ(keepAlive->KeepAliveInBackgroundMs(), MultiplayerManager::DefaultKeepAliveInBackgroundMs);
    int told = 0;
    manager->UnexpectedDisconnect.Add([&] { ++told; });

    // The main loop stands still for real: that is what the keep-alive bridges.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    RunFor(1.0);
    EXPECT_TRUE(manager->IsInSession());
    EXPECT_FALSE(keepAlive->DeadlinePassed());

    keepAlive->SetKeepAliveInBackgroundMs(200);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(RunUntil([&] { return !manager->IsInSession(); }, 10.0));
    EXPECT_EQ(told, 1);
    manager->UnexpectedDisconnect.Clear();
    log.Clear();
}

RoomObject* ArbiterSeenBy(RoomClient& client) {
    for (const auto& [id, object] : client.Objects()) {
        if (object->TemplateKey() == OnlineArbiterKey) {
            return object.get();
        }
    }
    return nullptr;
}

// The game is the master and referees the seats; the other players are clients of their own, as other games are.
TEST_F(MultiplayerManagerTest, NobodyTakesADrivenCarAndOfTwoRacingForAnEmptyOneExactlyOneGetsIt) {
    RegisterOnlineTemplates();
    const std::string room = HostRoom("Race");
    ASSERT_FALSE(room.empty());
    RoomClient& owner = Other();
    RoomClient& first = Other();
    RoomClient& second = Other();
    for (RoomClient* each : {&owner, &first, &second}) {
        ASSERT_TRUE(Enter(*each, {.mode = StartMode::Join, .roomName = room}).ok);
    }
    std::vector<std::uint32_t> words(NetworkVehicle::WordCount);
    words[NetworkVehicle::DriverWord] = words[NetworkVehicle::OriginalOwnerWord] = owner.LocalPlayer();
    RoomObject& car = owner.Spawn(OnlineVehicleKey, AuthorityRule::StayWithoutHolder, {}, std::move(words));
    const auto gameSees = [&](PlayerId driver) {
        return std::ranges::any_of(NetworkVehicle::All(), [&](const Ref<NetworkVehicle>& each) {
            return each && each->Networked()->Id() == car.Id() && each->Driver() == driver;
        });
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return ArbiterSeenBy(first) && ArbiterSeenBy(second) && gameSees(owner.LocalPlayer());
        },
        20.0));

    std::map<const RoomClient*, std::vector<bool>> answers;
    for (RoomClient* each : {&first, &second}) {
        each->RpcReceived.Add([&answers, each, id = car.Id()](const RoomRpc& rpc) {
            if (const auto result = SessionArbiter::DecodeResult(rpc.payload);
                rpc.key == SessionArbiter::KeySeatResult && result && result->first == id) {
                answers[each].push_back(result->second);
            }
        });
    }
    const auto ask = [&](RoomClient& asker) {
        asker.SendRpc(*ArbiterSeenBy(asker), SessionArbiter::KeyRequestSeat, NoPlayer,
                      SessionArbiter::EncodeRequest(car.Id()));
    };
    const auto answered = [&](std::size_t count) {
        return RunUntil(
            [&] {
                PumpOthers();
                return answers[&first].size() >= count && answers[&second].size() >= count;
            },
            20.0);
    };

    // Its driver is in the room: neither gets it.
    ask(first);
    ask(second);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(answers[&first], std::vector<bool>{false});
    EXPECT_EQ(answers[&second], std::vector<bool>{false});

    // The driver steps out, and both ask in the same moment.
    car.SetWord(NetworkVehicle::DriverWord, NoPlayer);
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return gameSees(NoPlayer);
        },
        20.0));
    ask(first);
    ask(second);
    ASSERT_TRUE(answered(2));
    EXPECT_NE(answers[&first][1], answers[&second][1]) << "exactly one of the two is seated";

    // The room hands the car to the seated one, on the referee's grant, and not then to the other on asking.
    RoomClient& seated = answers[&first][1] ? first : second;
    RoomClient& loser = &seated == &first ? second : first;
    seated.RequestStateAuthority(*seated.FindObject(car.Id()));
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return car.StateAuthority() == seated.LocalPlayer();
        },
        20.0));
    bool exitAnswered = false;
    loser.RpcReceived.Add([&](const RoomRpc& rpc) { exitAnswered |= rpc.key == SessionArbiter::KeyExitResult; });
    loser.RequestStateAuthority(*loser.FindObject(car.Id()));
    // Its answer comes behind whatever the room said to the request.
    loser.SendRpc(*ArbiterSeenBy(loser), SessionArbiter::KeyRequestExit, NoPlayer,
                  SessionArbiter::EncodeRequest(car.Id()));
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return exitAnswered;
        },
        20.0));
    EXPECT_EQ(loser.FindObject(car.Id())->StateAuthority(), seated.LocalPlayer());
}

// The master's pass over the cars of a player who left waits on each car for authority; the list of cars shrinks
// meanwhile, and the pass goes on to the cars that are left.
TEST_F(MultiplayerManagerTest, TheAdoptionPassGoesOnWhenCarsVanishWhileItWaits) {
    RegisterOnlineTemplates();
    const std::string room = HostRoom("Orphans");
    ASSERT_FALSE(room.empty());
    RoomClient& leaver = Other();
    RoomClient& stayer = Other();
    RoomClient& watcher = Other();
    for (RoomClient* each : {&leaver, &stayer, &watcher}) {
        ASSERT_TRUE(Enter(*each, {.mode = StartMode::Join, .roomName = room}).ok);
    }
    const auto car = [](PlayerId owner) {
        std::vector<std::uint32_t> words(NetworkVehicle::WordCount);
        words[NetworkVehicle::OriginalOwnerWord] = owner;
        return words;
    };
    const auto gameHas = [&](std::size_t cars) {
        return RunUntil(
            [&] {
                PumpOthers();
                return NetworkVehicle::All().size() == cars;
            },
            20.0);
    };
    // First in the list: the leaver's car, to be taken away. Then three of the stayer's, and last one that the stayer
    // holds for the leaver, which the server won't give the master: the pass waits on it first, for long.
    leaver.Spawn(OnlineVehicleKey, AuthorityRule::StayWithoutHolder, {}, car(leaver.LocalPlayer()));
    ASSERT_TRUE(gameHas(1));
    std::vector<RoomObject*> going;
    for (int i = 0; i < 3; ++i) {
        going.push_back(
            &stayer.Spawn(OnlineVehicleKey, AuthorityRule::StayWithoutHolder, {}, car(stayer.LocalPlayer())));
    }
    going.push_back(&stayer.Spawn(OnlineVehicleKey, AuthorityRule::DespawnWithHolder, {}, car(leaver.LocalPlayer())));
    ASSERT_TRUE(gameHas(5));
    RunFor(1.0); // the passes of the joins are over

    const PlayerId left = leaver.LocalPlayer();
    leaver.Shutdown();
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return !manager->IsPlayerActive(left);
        },
        20.0));
    RunFor(0.7); // the pass has begun and waits on the last car

    // The stayer's four cars go while the game stands still, so that they are gone before that wait ends.
    for (RoomObject* each : going) {
        stayer.Despawn(*each);
    }
    const auto carsSeen = [&] {
        return std::ranges::count_if(watcher.Objects(),
                                     [](const auto& each) { return each.second->TemplateKey() == OnlineVehicleKey; });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (carsSeen() > 1 && std::chrono::steady_clock::now() < deadline) {
        stayer.Update();
        watcher.Update();
    }
    ASSERT_EQ(carsSeen(), 1);
    EXPECT_TRUE(gameHas(0)) << "the leaver's car is still there";
}

TEST_F(MultiplayerManagerTest, APlayersAvatarLeavesTheRegistryWithThemAndItsNameWithIt) {
    RegisterOnlineTemplates();
    const std::string room = HostRoom("Names");
    ASSERT_FALSE(room.empty());
    RoomClient& other = Other();
    ASSERT_TRUE(Enter(other, {.mode = StartMode::Join, .roomName = room}).ok);
    std::vector<std::uint32_t> words(NetworkPlayerAvatar::WordCount);
    const auto name = NetworkDataCodec::PackName("Ann_2");
    std::ranges::copy(name, words.begin() + NetworkPlayerAvatar::NameWord);
    other.Spawn(OnlineAvatarKey, AuthorityRule::DespawnWithHolder, {}, std::move(words));
    const PlayerId player = other.LocalPlayer();
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return NetworkPlayerAvatar::TryGet(player) != nullptr;
        },
        20.0));
    EXPECT_EQ(NetworkPlayerAvatar::GetDisplayName(player), "Ann_2");

    other.Shutdown();
    ASSERT_TRUE(RunUntil([&] { return NetworkPlayerAvatar::TryGet(player) == nullptr; }, 20.0));
    EXPECT_EQ(NetworkPlayerAvatar::GetDisplayName(player), "Player") << "nothing of the avatar is left behind";
    EXPECT_EQ(NetworkPlayerAvatar::TryGet(NoPlayer), nullptr);
}

TEST_F(MultiplayerManagerTest, TheSpawnPoseSkipsAPointWhereAnotherPlayersCarStandsInTheRoomButNotInTheScene) {
    SceneObject& set = SceneObject::Create("SpawnPoints");
    const auto point = [](int index) { return Vec3(20.0f * static_cast<float>(index), 0.0f, 0.0f); };
    for (int i = 0; i < 3; ++i) {
        set.AddChild(fmt::format("Point{}", i)).GetTransform().SetPosition(point(i));
    }
    set.AddComponent<MultiplayerSpawnPoints>();
    const Transform& base = SceneObject::Create("Base").GetTransform();

    manager->SetPendingCreate("Grid", "");
    ASSERT_TRUE(AwaitWithOthers(manager->StartPendingSessionAsync()).success);
    ASSERT_EQ(manager->SessionRunner()->LocalPlayer(), 1);
    EXPECT_EQ(manager->GetLocalSpawnPose(base).position, point(1)); // player 1 begins its search at point 1

    // The other player's car is only in the room yet: its copy comes with the first frame of the city. A walking
    // figure takes no place.
    RoomClient& other = Other();
    ASSERT_TRUE(Enter(other, {.mode = StartMode::Join, .roomName = manager->SessionRunner()->CurrentRoom()->name}).ok);
    other.Spawn(1, AuthorityRule::StayWithoutHolder, {point(1) + Vec3(0.5f, 0.0f, 1.0f), math::Identity},
                std::vector<std::uint32_t>(4));
    other.Spawn(2, AuthorityRule::DespawnWithHolder, {point(2), math::Identity}, {});
    ASSERT_TRUE(RunUntil(
        [&] {
            PumpOthers();
            return manager->SessionRunner()->Client().Objects().size() == 2;
        },
        20.0));
    EXPECT_EQ(manager->GetLocalSpawnPose(base).position, point(2));
}

TEST(MultiplayerRoomNames, RemoteNamesAreBoundedTextAndLocalOnesAreTrimmed) {
    const auto shown = [](RoomProperties properties, std::string name = "Room#1000") {
        return MultiplayerManager::GetRoomDisplayName({.name = std::move(name), .properties = std::move(properties)});
    };
    EXPECT_EQ(shown({}, "Night Riders#1A2B"), "Night Riders");
    EXPECT_EQ(shown({}, "#1A2B"), "#1A2B");
    EXPECT_EQ(shown({{"n", std::string("   ")}}, "Cruise#1000"), "Cruise");
    EXPECT_EQ(shown({{"n", std::string("A_twelve_chr's Room")}}), "A_twelve_chr's Room") << "another game's default";
    EXPECT_EQ(shown({{"n", std::string("An overly long room name")}}), "An overly long room");
    EXPECT_EQ(shown({{"n", std::string("Bad\xff\xfe")}}), "Room");
    EXPECT_EQ(shown({{"n", std::string("Tab\tbed")}}), "Tabbed");

    EXPECT_EQ(MultiplayerManager::SanitizeRoomName("   Twenty characters!!   "), "Twenty character");
    EXPECT_FALSE(MultiplayerManager::CheckSessionPassword({.properties = {{"pw", 1}}}, ""));
    EXPECT_TRUE(MultiplayerManager::CheckSessionPassword({}, "anything"));
}

using MultiplayerRegions = EngineTest;

TEST_F(MultiplayerRegions, TheBestAllowedRegionWinsAndAStoredListDropsWhatItCannotUse) {
    using Regions = std::vector<MultiplayerRegionService::RegionSummary>;
    struct Detection {
        Regions answer;
        Regions kept;
        std::string best;
    };
    const std::vector<Detection> detections{
        {{{"eu", 0}, {"us", 80}, {"asia", 60}}, {{"eu", 0}, {"us", 80}, {"asia", 60}}, "asia"}, // unmeasured loses
        {{{"eu", 50}, {"us", 50}}, {{"eu", 50}, {"us", 50}}, "eu"},                             // a tie keeps the first
        {{{"jp", 5}, {"EU", 40}, {"kr", 1}, {"us", 30}}, {{"EU", 40}, {"us", 30}}, "us"},       // only the allowed
        {{{"jp", 30}, {"kr", 20}}, {{"jp", 30}, {"kr", 20}}, "kr"},                             // none allowed: all
        {{{"tr", 0}, {"sa", -1}}, {{"tr", 0}, {"sa", -1}}, "tr"},                               // none measured
    };
    for (const Detection& detection : detections) {
        SCOPED_TRACE(detection.best);
        const Regions kept = MultiplayerRegionService::KeepUsable(detection.answer);
        EXPECT_EQ(kept, detection.kept);
        EXPECT_EQ(MultiplayerRegionService::Best(kept).code, detection.best);
    }

    PreferenceStore& store = PreferenceStore::Current();
    store.SetString(MultiplayerRegionService::RegionListPrefsKey, "eu,abc;us,40;xx;asia,,3;;EU, +7 ;jp,30;sa,-5");
    MultiplayerRegionService service;
    EXPECT_EQ(service.Regions(), (Regions{{"eu", 0}, {"us", 40}, {"EU", 7}, {"sa", -5}}));
    service.SaveCachedRegionList();
    EXPECT_EQ(store.GetString(MultiplayerRegionService::RegionListPrefsKey), "eu,0;us,40;EU,7;sa,-5");

    // An empty stored list leaves the one in memory; one of no allowed region loads as none.
    store.SetString(MultiplayerRegionService::RegionListPrefsKey, "");
    service.LoadCachedRegionList();
    EXPECT_EQ(service.Regions().size(), 4u);
    store.SetString(MultiplayerRegionService::RegionListPrefsKey, "jp,30;kr,20");
    service.LoadCachedRegionList();
    EXPECT_TRUE(service.Regions().empty());
}

} // namespace
} // namespace tolvane
