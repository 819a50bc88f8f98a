/*
 * Runs RoomClient objects against a room server and checks what each player sees of the lobby, the
 * room, its objects, their authority and the messages between them. A client takes in what the
 * server sent when it is updated, so each test names the clients to pump and leaves one out to
 * play a stalled game. Changes made by one client are awaited at another with Pump before they are
 * compared. One test checks the wire encoding by itself, one speaks ENet by hand, and the last has
 * two services meet through a shared file.
 */
#include "RoomTestKit.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomService.h"
#include "support/UdpRelay.h"

#include <enet/enet.h>

#include <filesystem>
#include <limits>
#include <thread>

namespace tolvane {
namespace {

using testing::ElementsAre;

// Keeps the order of ActivePlayers, so that ElementsAre checks the order of the players as well as
// their ids.
std::vector<PlayerId> Ids(const RoomClient& client) {
    std::vector<PlayerId> ids;
    for (const RoomPlayer& player : client.ActivePlayers()) {
        ids.push_back(player.id);
    }
    return ids;
}

TEST_F(RoomTest, TheLobbyListsRoomsWithTheirPropertiesAndPushesEachChange) {
    auto lobby = Client();
    const Task<RoomStartResult> connected = lobby->JoinLobbyAsync(Auth("watcher"), "eu");
    ASSERT_TRUE(Pump({lobby.get()}, [&] { return connected.IsDone(); }));
    ASSERT_TRUE(connected.Result().ok);
    EXPECT_TRUE(lobby->IsInLobby());
    EXPECT_TRUE(lobby->RoomList().empty());

    // Counted from here on, so what arrived while the lobby was being joined is left out.
    int pushes = 0;
    lobby->RoomListUpdated.Add([&] { ++pushes; });
    auto host = Client();
    ASSERT_TRUE(Start(*host, Create("Alpha#1000", {{"n", "Alpha"}, {"pw", 0}, {"pwh", 0}}), {lobby.get()}).ok);
    ASSERT_TRUE(Pump({lobby.get(), host.get()}, [&] { return !lobby->RoomList().empty(); }));
    // This reference is used only until the clients are pumped again. The wait for the second
    // player asks for front() anew each time, since a push may replace the list.
    const RoomEntry& listed = lobby->RoomList().front();
    EXPECT_EQ(listed.name, "Alpha#1000");
    EXPECT_EQ(listed.playerCount, 1);
    EXPECT_EQ(listed.maxPlayers, 16);
    EXPECT_EQ(listed.properties.at("n"), RoomPropertyValue("Alpha"));
    EXPECT_EQ(listed.properties.at("pwh"), RoomPropertyValue(0));

    auto guest = Client();
    ASSERT_TRUE(Start(*guest, Join("Alpha#1000"), {host.get(), lobby.get()}).ok);
    ASSERT_TRUE(Pump({lobby.get(), host.get(), guest.get()},
                     [&] { return !lobby->RoomList().empty() && lobby->RoomList().front().playerCount == 2; }));
    // One push for the new room and one for its second player. It is a lower bound, so the server
    // may spread a change over more of them.
    EXPECT_GE(pushes, 2);
    EXPECT_THAT(Ids(*guest), ElementsAre(1, 2));
    // The lobby showing two players doesn't prove that the host has heard of the guest, so that is
    // awaited on its own.
    ASSERT_TRUE(Pump({host.get(), guest.get()}, [&] { return host->ActivePlayers().size() == 2; }));
    EXPECT_TRUE(host->IsMasterClient());
    EXPECT_FALSE(guest->IsMasterClient());
}

TEST_F(RoomTest, QuickJoinTakesAnOpenRoomWithoutPasswordOrMakesOne) {
    // The locked room is there first, so a quick join that ignored the properties asked for would
    // end up in it.
    auto locked = Client();
    ASSERT_TRUE(Start(*locked, {.mode = StartMode::Create,
                                .roomName = "Locked#1000",
                                .properties = {{"pw", 1}, {"pwh", 77}},
                                .password = "secret"})
                    .ok);
    auto first = Client();
    // The only room advertises pw 1 and this asks for pw 0, so nothing matches and a room has to
    // be made. The same request from the second client then finds that room, which brings it to
    // two players.
    const RoomStartResult made =
        Start(*first, {.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}, {locked.get()});
    ASSERT_TRUE(made.ok);
    ASSERT_NE(first->CurrentRoom()->name, "Locked#1000");

    auto second = Client();
    ASSERT_TRUE(
        Start(*second, {.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}}, {locked.get(), first.get()}).ok);
    EXPECT_EQ(second->CurrentRoom()->name, first->CurrentRoom()->name);
    EXPECT_EQ(second->CurrentRoom()->playerCount, 2);
}

TEST_F(RoomTest, TheServerRefusesWhatTheClientShouldNotHaveAsked) {
    auto host = Client();
    // Two places: the host takes one, so a single guest fills the room and the third client at the
    // end meets RoomFull.
    ASSERT_TRUE(Start(*host, {.mode = StartMode::Create,
                              .roomName = "Locked#1000",
                              .maxPlayers = 2,
                              .properties = {{"pw", 1}, {"pwh", 1234}},
                              .password = "secret"})
                    .ok);
    struct Case {
        const char* name;
        RoomStartArgs args;
        RoomEndReason reason;
    };
    // The third row offers 1234, the pwh value that the room advertises, where only "secret" opens
    // it. The last two rows name the locked room without a password and still expect
    // AuthenticationFailed, so credentials are judged before the password. One of them signs with
    // newly generated pieces, the other with the right pieces but the time 1000.
    const Case cases[] = {
        {"no password", Join("Locked#1000"), RoomEndReason::WrongPassword},
        {"a wrong password", Join("Locked#1000", "guess"), RoomEndReason::WrongPassword},
        {"the advertised hash", Join("Locked#1000", "1234"), RoomEndReason::WrongPassword},
        {"a room that is not there", Join("Nowhere#1000"), RoomEndReason::RoomNotFound},
        {"a name taken", Create("Locked#1000"), RoomEndReason::InvalidArguments},
        {"a forged digest",
         {.mode = StartMode::Join,
          .roomName = "Locked#1000",
          .auth = Auth("mallory", RoomsConfig::Generate({}).pieces)},
         RoomEndReason::AuthenticationFailed},
        {"an old time stamp",
         {.mode = StartMode::Join, .roomName = "Locked#1000", .auth = RoomAuth::Create(pieces, "late", 1000)},
         RoomEndReason::AuthenticationFailed},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto guest = Client();
        int shutdowns = 0;
        // Added before Start, because the refusal is raised while Start is still pumping.
        guest->ShutDown.Add([&](RoomEndReason) { ++shutdowns; });
        const RoomStartResult result = Start(*guest, row.args, {host.get()});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, row.reason);
        // A refusal is told twice over, by the result and by the event, but the event comes
        // exactly once.
        EXPECT_EQ(shutdowns, 1);
        EXPECT_FALSE(guest->IsRunning());
    }

    // The room holds two, so this also shows that none of the refused guests above still takes up
    // a place.
    auto guest = Client();
    ASSERT_TRUE(Start(*guest, Join("Locked#1000", "secret"), {host.get()}).ok);
    auto third = Client();
    EXPECT_EQ(Start(*third, Join("Locked#1000", "secret"), {host.get(), guest.get()}).reason, RoomEndReason::RoomFull);
}

TEST_F(RoomTest, PlayerIdsAreNeverGivenTwiceInARoom) {
    auto [a, b] = InOneRoom<2>("Ids#1000");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(b->LocalPlayer(), 2);
    b.reset();
    // The server must have let go of player 2 before c joins. Otherwise c would get 3 merely
    // because 2 was still in use.
    ASSERT_TRUE(Pump({a.get()}, [&] { return a->ActivePlayers().size() == 1; }));
    auto c = Client();
    ASSERT_TRUE(Start(*c, Join("Ids#1000"), {a.get()}).ok);
    EXPECT_EQ(c->LocalPlayer(), 3);
    // The gap stays: the ids are 1 and 3, not 1 and 2.
    EXPECT_THAT(Ids(*c), ElementsAre(1, 3));
}

TEST_F(RoomTest, StatesReachTheOthersWithTheSendersTickAndRaiseChangeCallbacks) {
    auto [a, b] = InOneRoom<2>("Sync#1000");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& car = a->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return b->FindObject(car.Id()) != nullptr; }));
    RoomObject& copy = *b->FindObject(car.Id());
    EXPECT_EQ(copy.StateAuthority(), a->LocalPlayer());
    EXPECT_FALSE(copy.HasStateAuthority());
    // Only the holder of the state authority may write, and b merely has a copy.
    EXPECT_THROW(copy.SetWord(0, 1), std::logic_error);

    std::vector<int> changed;
    copy.WordChanged.Add([&](int word) { changed.push_back(word); });
    const Pose moved{{10.0f, 0.5f, -3.0f}, math::Euler(0.0f, 90.0f, 0.0f)};
    car.SetPose(moved, true);
    car.SetWord(6, 0xABCD);
    // The pose and both words are set before a is updated again, so waiting for this last one at b
    // stands for the other two as well.
    car.SetWord(10, 4);
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return copy.Word(10) == 4; }));
    EXPECT_EQ(copy.Word(6), 0xABCDu);
    EXPECT_NEAR(copy.GetPose().position.x, 10.0f, 1e-4f);
    // The rotation travels packed and comes back slightly rounded. For unit quaternions, a dot
    // product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(copy.GetPose().rotation, moved.rotation), 1.0f, 1e-4f);
    EXPECT_EQ(copy.TeleportKey(), 1u);
    // The copy bears the tick at which the writer changed the object, not the one at which the
    // reader received it.
    EXPECT_EQ(copy.LastTick(), car.LastTick());
    // Gives b one more update before the list is read. It then holds words 6 and 10 once each, in
    // the order of the words, and nothing for the pose.
    b->Update();
    EXPECT_THAT(changed, ElementsAre(6, 10));
}

// A writer whose frames hitch, as a game's do on a busy machine, so that the round trip it reads wavers, over a line
// that loses nothing: every jump of its car reaches the others, as nothing would ever say it again.
TEST_F(RoomTest, EveryJumpOfACarReachesTheOthersWhenItsWritersRoundTripWavers) {
    // Only the writer goes through the relay, by way of a copy of the config with the relay's
    // port. The reader talks to the server directly.
    UdpRelay relay(server->Port(), {.delaySeconds = 0.05, .jitterSeconds = 0.0, .loss = 0.0});
    RoomsConfig far = config;
    far.regions.front().port = relay.Port();
    RoomClient writer(far);
    auto reader = Client();
    ASSERT_TRUE(Start(writer, Create("Waver#1")).ok);
    ASSERT_TRUE(Start(*reader, Join("Waver#1"), {&writer}).ok);
    RoomObject& car = writer.Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    ASSERT_TRUE(Pump({&writer, reader.get()}, [&] { return reader->FindObject(car.Id()) != nullptr; }));

    // A jump at each of 100 ticks, each in a state of its own.
    int jumps = 0;
    // The n-th jump sets x to n, so the position tells which jump a copy has reached.
    writer.Ticked.Add([&](std::uint32_t) {
        if (jumps < 100) {
            Pose pose;
            pose.position.x = static_cast<float>(++jumps);
            car.SetPose(pose, true);
        }
    });
    // The writer's frames hitch now and then, as a game's do on a busy machine.
    for (int hitch = 0; hitch < 12 && jumps < 100; ++hitch) {
        // The condition is only the clock: it keeps both clients running for 300 ms before the
        // next hitch, and what Pump returns doesn't matter.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        Pump({&writer, reader.get()}, [&] { return std::chrono::steady_clock::now() >= until; });
        // Nobody is updated during this sleep. It lasts 150, 190, 230 and 270 ms in turn and then
        // starts over, so answers wait for a different time at each hitch and the measured round
        // trip doesn't settle.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 40 * (hitch % 4)));
    }
    // More ticks than there are jumps, so that all 100 are made however few fell between the
    // hitches.
    PumpTicks({&writer, reader.get()}, 110);
    ASSERT_EQ(jumps, 100);
    ASSERT_TRUE(
        Pump({&writer, reader.get()}, [&] { return reader->FindObject(car.Id())->GetPose().position.x == 100.0f; }));
    // The position alone would be right if only the last state had arrived. The equal key shows
    // that the jumps before it were counted too.
    EXPECT_EQ(reader->FindObject(car.Id())->TeleportKey(), car.TeleportKey());
}

// A car that jumps at every tick, and a reader that holds each pose it is sent against the jumps that came with it,
// while the way loses some of the states: the line, the server shedding a writer beyond what its room is sent, a newer
// state overtaking an older one, or the server sending a reader beyond a game's pace only the newest states of a
// crowded room. No state is ever sent again, so a jump that rode on one state alone would be gone with it.
TEST_F(RoomTest, EveryJumpOfACarReachesTheOthersWhicheverOfItsStatesAreLost) {
    struct Case {
        const char* name;
        UdpRelay::Line line; // between the writer and the server
        int writerBallast;   // objects that the writer rewrites whole at every tick besides its car
        int crowd;           // other players of the room, each rewriting one object whole at every tick
        int readerBallast;   // the same for the reader
    };
    constexpr UdpRelay::Line Clear{.delaySeconds = 0.0, .jitterSeconds = 0.0, .loss = 0.0};
    // After the line come the writer's ballast, the crowd and the reader's ballast. The last row
    // makes ten players, and besides the car 8 x 1 + 4 = 12 objects are rewritten at each tick.
    const Case cases[] = {
        {"a line that loses a tenth", {.delaySeconds = 0.02, .jitterSeconds = 0.0, .loss = 0.1}, 0, 0, 0},
        {"a line on which states overtake", {.delaySeconds = 0.05, .jitterSeconds = 0.04, .loss = 0.0}, 0, 0, 0},
        {"a writer beyond the bytes its room is sent", Clear, 3, 0, 0},
        {"a reader beyond a game's pace in a crowded room", Clear, 0, 8, 4},
    };
    int round = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string room = fmt::format("Jumps#{}", ++round);
        UdpRelay relay(server->Port(), each.line);
        RoomsConfig far = config;
        far.regions.front().port = relay.Port();
        RoomClient writer(far);
        auto reader = Client();
        ASSERT_TRUE(Start(writer, Create(room)).ok);
        ASSERT_TRUE(Start(*reader, Join(room), {&writer}).ok);
        std::vector<std::unique_ptr<RoomClient>> crowd;
        std::vector<RoomClient*> everyone{&writer, reader.get()};
        for (int i = 0; i < each.crowd; ++i) {
            crowd.push_back(Client());
            ASSERT_TRUE(Start(*crowd.back(), Join(room), {&writer, reader.get()}).ok);
            everyone.push_back(crowd.back().get());
        }
        // Updates the whole room, crowd included, for 10 s at the most. The condition is asked
        // once more at the end, so one that came true in the last round still counts.
        const auto pump = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                for (RoomClient* client : everyone) {
                    client->Update();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };

        RoomObject& car = writer.Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
        int jumps = 0;
        constexpr int Jumps = 100;
        std::vector<RoomObject*> ballast;
        // Spawns count objects for the client and has it rewrite them at each of its ticks.
        // Authority lies with the client that spawned them, so each one may write only its own
        // part of the shared list.
        const auto addBallast = [&](RoomClient& client, int count) {
            for (int i = 0; i < count; ++i) {
                ballast.push_back(&client.Spawn(9, AuthorityRule::StayWithoutHolder, {},
                                                std::vector<std::uint32_t>(RoomLimits::MaxWords)));
            }
            // The list is shared, so each handler remembers where its own part begins. In the last
            // row the reader has 0 to 3 and the crowd one each from 4 to 11. An index stays valid
            // when later calls make the vector grow, and count is copied because the parameter is
            // gone by the time the handler runs.
            client.Ticked.Add([&, count, first = ballast.size() - static_cast<std::size_t>(count)](std::uint32_t tick) {
                // The ballast stops once the writer has made its last jump. The room then falls
                // quiet, and the final pose no longer competes with it.
                for (std::size_t i = first; i < first + static_cast<std::size_t>(count) && jumps < Jumps; ++i) {
                    for (int word = 0; word < RoomLimits::MaxWords; ++word) {
                        // From one tick to the next each word grows by MaxWords, so no word keeps
                        // its value and the whole object has changed.
                        ballast[i]->SetWord(word, tick * RoomLimits::MaxWords + static_cast<std::uint32_t>(word));
                    }
                }
            });
        };
        addBallast(writer, each.writerBallast);
        addBallast(*reader, each.readerBallast);
        for (const std::unique_ptr<RoomClient>& member : crowd) {
            addBallast(*member, 1);
        }
        ASSERT_TRUE(pump([&] { return reader->FindObject(car.Id()) != nullptr; }));

        // The n-th jump puts the car at x = n; its pose comes with n jumps, whichever of them the reader was sent.
        writer.Ticked.Add([&](std::uint32_t) {
            // Jumping stops at 100, so the last pose stays in place and can be waited for.
            if (jumps < Jumps) {
                Pose pose;
                pose.position.x = static_cast<float>(++jumps);
                car.SetPose(pose, true);
            }
        });
        int posesSeen = 0;
        int behind = 0; // poses that the reader holds with fewer jumps than the writer had made to reach them
        float lastSeen = 0.0f;
        const RoomObject& copy = *reader->FindObject(car.Id());
        EXPECT_TRUE(pump([&] {
            const float x = copy.GetPose().position.x;
            if (x != lastSeen) {
                lastSeen = x;
                ++posesSeen;
                // Each jump raises the key by one, so x = 37 must come with key 37. A lower key
                // would mean that a jump went missing together with a lost state.
                behind += copy.TeleportKey() != static_cast<std::uint32_t>(x) ? 1 : 0;
            }
            return jumps == Jumps && x == static_cast<float>(Jumps);
        })) << "the last pose never came";
        // The round is part of the name, so that each case leaves a property of its own.
        RecordProperty(fmt::format("poses_seen_{}", round), posesSeen);
        EXPECT_EQ(behind, 0) << "of " << posesSeen << " poses seen";
        EXPECT_EQ(copy.TeleportKey(), car.TeleportKey());
        // Else the way lost nothing, and this proves nothing.
        EXPECT_LT(posesSeen, Jumps) << "every state arrived";
    }
}

TEST_F(RoomTest, ALateJoinerFindsEveryObjectAsItIsNow) {
    auto a = Client();
    ASSERT_TRUE(Start(*a, Create("Late#1000")).ok);
    RoomObject& car = a->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    RoomObject& avatar = a->Spawn(8, AuthorityRule::DespawnWithHolder, {}, std::vector<std::uint32_t>(6));
    // Lets the objects go out as they were spawned, so that the changes below come as later
    // states. The late joiner must be given those and not the words of the spawn.
    PumpTicks({a.get()}, 2);
    car.SetWord(5, 1);
    car.SetPose({{3.0f, 0.0f, 4.0f}, math::Identity});
    avatar.SetWord(3, 1);
    PumpTicks({a.get()}, 3);

    auto late = Client();
    std::vector<ObjectId> spawned;
    // The objects are announced while Start is still pumping, so the handler has to be in place
    // before it.
    late->ObjectSpawned.Add([&](RoomObject& object) { spawned.push_back(object.Id()); });
    ASSERT_TRUE(Start(*late, Join("Late#1000"), {a.get()}).ok);
    // Nothing is pumped after Start: by the time it succeeds the room's objects are all there, in
    // the order in which they were spawned.
    EXPECT_THAT(spawned, ElementsAre(car.Id(), avatar.Id()));
    const RoomObject& copy = *late->FindObject(car.Id());
    EXPECT_EQ(copy.Word(5), 1u);
    EXPECT_EQ(copy.GetPose().position, Vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(copy.TemplateKey(), 7u);
    EXPECT_EQ(late->FindObject(avatar.Id())->Word(3), 1u);
    // The newcomer's clock has already reached the newest state of the car, so that state doesn't
    // lie in its future.
    EXPECT_GE(late->Tick(), car.LastTick());
}

TEST_F(RoomTest, TheServerHandsAGrantedCarOverWhileItsHolderIsStalled) {
    auto [a, b] = InOneRoom<2>("Take#1000");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& car = a->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return b->FindObject(car.Id()) != nullptr; }));
    RoomObject& taken = *b->FindObject(car.Id());

    // a, the master, grants b the car and tells it so, as its referee does; a is stalled from here: nobody updates it.
    a->GrantStateAuthority(car.Id(), b->LocalPlayer());
    a->SendRpc(car, 1, b->LocalPlayer(), {});
    // The last update of a until the handover is done. The waits that follow pump b alone, so only
    // the server can answer its request.
    a->Update();
    bool told = false;
    // b hasn't been updated since a sent the message, so a handler added now still hears it.
    b->RpcReceived.Add([&](const RoomRpc&) { told = true; });
    ASSERT_TRUE(Pump({b.get()}, [&] { return told; }));
    b->RequestStateAuthority(taken);
    ASSERT_TRUE(Pump({b.get()}, [&] { return taken.HasStateAuthority(); }));
    // Written while a, not updated since, still takes itself for the holder.
    taken.SetWord(5, 2);
    PumpTicks({b.get()}, 2);

    int changes = 0;
    a->AuthorityChanged.Add([&](RoomObject&) { ++changes; });
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return car.StateAuthority() == b->LocalPlayer(); }));
    // On waking, a hears of the change once, although both the grant and the takeover happened in
    // the meantime.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(car.HasStateAuthority());
    // From here on a is refused like any other player without the authority.
    EXPECT_THROW(car.SetWord(5, 9), std::logic_error);
    // What b wrote during the stall reaches a as well, so nothing of the new holder's state is
    // lost to it.
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return car.Word(5) == 2; }));
}

TEST_F(RoomTest, WhenTheMasterLeavesTheLongestPresentPlayerTakesOver) {
    auto [a, b, c] = InOneRoom<3>("Hand#1000");
    ASSERT_FALSE(HasFatalFailure());
    // One object for each authority rule, all held by the player who is about to leave. Only their
    // ids are kept, since a is shut down before they are looked up at the others.
    const ObjectId arbiter = a->Spawn(1, AuthorityRule::PassToMaster, {}, {}).Id();
    const ObjectId avatar = a->Spawn(2, AuthorityRule::DespawnWithHolder, {}, std::vector<std::uint32_t>(6)).Id();
    const ObjectId car = a->Spawn(3, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14)).Id();
    ASSERT_TRUE(
        Pump({a.get(), b.get(), c.get()}, [&] { return c->Objects().size() == 3 && b->Objects().size() == 3; }));

    std::vector<PlayerId> masters;
    c->MasterChanged.Add([&](PlayerId master) { masters.push_back(master); });
    a->Shutdown();
    // The avatar goes with its holder, so its absence at c is part of what is awaited.
    ASSERT_TRUE(Pump({b.get(), c.get()}, [&] { return c->ActivePlayers().size() == 2 && !c->FindObject(avatar); }));
    ASSERT_TRUE(Pump({b.get(), c.get()}, [&] { return b->FindObject(arbiter)->HasStateAuthority(); }));
    EXPECT_TRUE(b->IsMasterClient());
    // b joined before c, so it takes over, and c is told of one change and not of any master in
    // between.
    EXPECT_THAT(masters, ElementsAre(b->LocalPlayer()));
    EXPECT_EQ(c->FindObject(arbiter)->StateAuthority(), b->LocalPlayer());
    // The car stays in the room with nobody holding it. Unlike the arbiter, it doesn't pass to the
    // new master.
    EXPECT_EQ(c->FindObject(car)->StateAuthority(), NoPlayer);
    EXPECT_EQ(b->FindObject(car)->StateAuthority(), NoPlayer);
}

TEST_F(RoomTest, SeatMessagesGoToTheAuthorityAndAnswersComeOnlyFromIt) {
    constexpr std::uint32_t RequestSeat = 0xCB3F10EF;
    constexpr std::uint32_t SeatResult = 0xF3C565FE;
    auto [master, guest, other] = InOneRoom<3>("Seat#1000");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& arbiter = master->Spawn(1, AuthorityRule::PassToMaster, {}, {});
    ASSERT_TRUE(Pump({master.get(), guest.get(), other.get()},
                     [&] { return guest->FindObject(arbiter.Id()) && other->FindObject(arbiter.Id()); }));

    // Both lists are filled by handlers and hold copies of the messages, so they can be looked at
    // after the pumping.
    std::vector<RoomRpc> atMaster;
    std::vector<RoomRpc> atGuest;
    master->RpcReceived.Add([&](const RoomRpc& rpc) { atMaster.push_back(rpc); });
    guest->RpcReceived.Add([&](const RoomRpc& rpc) { atGuest.push_back(rpc); });
    const std::uint8_t car[4] = {9, 0, 0, 0};
    // With NoPlayer as its target, a message goes to whoever holds the object's authority, here
    // the master.
    guest->SendRpc(*guest->FindObject(arbiter.Id()), RequestSeat, NoPlayer, car);
    // A forged answer from someone who is not the arbiter's authority goes nowhere.
    other->SendRpc(*other->FindObject(arbiter.Id()), SeatResult, guest->LocalPlayer(), car);
    ASSERT_TRUE(Pump({master.get(), guest.get(), other.get()}, [&] { return !atMaster.empty(); }));
    EXPECT_EQ(atMaster[0].sender, guest->LocalPlayer());
    EXPECT_EQ(atMaster[0].key, RequestSeat);

    const std::uint8_t granted[8] = {9, 0, 0, 0, 1, 0, 0, 0};
    master->SendRpc(arbiter, SeatResult, atMaster[0].sender, granted);
    ASSERT_TRUE(Pump({master.get(), guest.get(), other.get()}, [&] { return !atGuest.empty(); }));
    // The forged answer was sent before the real one. Had it been let through, there would be two
    // here.
    ASSERT_EQ(atGuest.size(), 1u);
    EXPECT_EQ(atGuest[0].sender, master->LocalPlayer());
    EXPECT_THAT(atGuest[0].payload, ElementsAre(9, 0, 0, 0, 1, 0, 0, 0));

    // The master asking its own arbiter is answered on the spot.
    master->SendRpc(arbiter, RequestSeat, NoPlayer, car);
    // Nothing is pumped between the call and this check, so the message must have been delivered
    // within SendRpc itself.
    ASSERT_EQ(atMaster.size(), 2u);
    EXPECT_EQ(atMaster[1].sender, master->LocalPlayer());
}

// A pose that isn't numbers never reaches a room or a copy of another player's car: the packet is broken as a whole.
TEST(RoomWireReaders, NoPoseThatIsNotANumberTravels) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const auto state = [](Pose pose) { return ObjectState{.object = 3, .tick = 9, .pose = pose, .words = {1, 2}}; };
    const Pose fine{{1.0f, 2.0f, 3.0f}, math::Identity};
    // The same state with ordinary numbers decodes, so the refusals below are due to the pose
    // alone.
    EXPECT_TRUE(RoomWire::DecodeClient(RoomWire::Encode(ClientMessage::State{state(fine)})));
    for (const Pose& wild : {Pose{{nan, 0.0f, 0.0f}, math::Identity}, Pose{{0.0f, -inf, 0.0f}, math::Identity}}) {
        EXPECT_FALSE(RoomWire::DecodeClient(RoomWire::Encode(ClientMessage::State{state(wild)})));
        // The good state comes first, yet the bundle as a whole is refused. A reader never gets
        // the front half of a broken packet.
        std::vector<std::uint8_t> bundle;
        RoomWire::Append(bundle, ServerMessage::State{state(fine)});
        RoomWire::Append(bundle, ServerMessage::State{state(wild)});
        EXPECT_FALSE(RoomWire::DecodeServer(bundle));
    }
    // A rotation travels packed, so it is always one; one that isn't a number, or none at all, travels as no turn.
    for (const Quat& wild : {Quat{nan, 0.0f, 0.0f, 1.0f}, Quat{0.0f, 0.0f, 0.0f, 0.0f}, Quat{1.0f, inf, 0.0f, 0.0f}}) {
        EXPECT_EQ(UnpackRotation(PackRotation(wild)), math::Identity);
    }
}

TEST_F(RoomTest, AMalformedPacketDropsOnlyItsSender) {
    auto [a, b] = InOneRoom<2>("Bad#1000");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& car = a->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));

    // A third peer speaks the protocol by hand, enters, and then sends bytes that mean nothing.
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(server->Port());
    ENetPeer* peer = ConnectToRooms(*host, address, 2);
    const auto send = [&](std::vector<std::uint8_t> bytes) {
        // ENet copies the bytes into the packet, so the vector may go when this returns.
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    };
    bool connected = false;
    bool dropped = false;
    int players = 0;
    // Nothing else services this host, so it is called from within the conditions given to Pump.
    // With a timeout of 0 it takes what is there and never holds up the other clients.
    const auto serviceRaw = [&] {
        ENetEvent event{};
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                const RoomAuthValues auth = Auth("raw");
                // Hello has to arrive before Start. Both go reliably over channel 0, which keeps
                // their order.
                send(RoomWire::Encode(
                    ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")}));
                send(RoomWire::Encode(ClientMessage::Start{.mode = StartMode::Join, .roomName = "Bad#1000"}));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // A received packet belongs to whoever took the event and has to be destroyed,
                // even if nobody reads it.
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                dropped = true;
            }
        }
    };
    // The peer must count as the third player before it sends the bad bytes, so that what follows
    // happens to a member of the room.
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] {
        serviceRaw();
        players = static_cast<int>(a->ActivePlayers().size());
        return connected && players == 3;
    }));
    send({4, 0xFF, 0xFF});
    // Both ends are awaited: the peer hears that it was disconnected, and a sees the room back at
    // two players.
    ASSERT_TRUE(Pump({a.get(), b.get()}, [&] {
        serviceRaw();
        return dropped && a->ActivePlayers().size() == 2;
    }));
    enet_host_destroy(host);

    // The room must still work for the other two, so a fresh change has to travel from a to b.
    car.SetWord(1, 5);
    ASSERT_TRUE(
        Pump({a.get(), b.get()}, [&] { return b->FindObject(car.Id()) && b->FindObject(car.Id())->Word(1) == 5; }));
    EXPECT_TRUE(a->IsInRoom());
    EXPECT_TRUE(b->IsInRoom());
}

TEST_F(RoomTest, TheKeepAliveAnswersWithoutMovingTheLastSendAndKeepsWhatArrives) {
    auto [a, b] = InOneRoom<2>("Stall#1000");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& car = b->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    // Sharing ownership of the link lets it be used after a itself is gone, as at the end of this
    // test.
    const std::shared_ptr<RoomLink> link = a->Link();
    ASSERT_TRUE(link->IsConnected());

    // a stalls; only its keep-alive answers, from threads of its own that may overlap.
    const std::uint32_t lastSend = link->LastSendTimeMs();
    auto c = Client();
    const auto keepAlive = [&] {
        for (int i = 0; i < 20; ++i) {
            // Called from two threads at once, 20 times each with 2 ms between, so for some 40 ms
            // while b and c go on playing.
            link->SendAcknowledgementsOnly();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    std::thread one(keepAlive);
    std::thread two(keepAlive);
    // c joins while a is not updated, so a has news waiting that only its link can have received.
    ASSERT_TRUE(Start(*c, Join("Stall#1000"), {b.get()}).ok);
    for (int i = 0; i < 20; ++i) {
        car.SetWord(0, static_cast<std::uint32_t>(i));
        PumpTicks({b.get(), c.get()}, 1);
    }
    // Both threads must be done before the times are compared and a is updated again.
    one.join();
    two.join();
    // The connection's clock has moved past the last send, so the equal time isn't due to no time
    // having passed. Acknowledging alone doesn't count as sending.
    EXPECT_EQ(link->LastSendTimeMs(), lastSend);
    EXPECT_GT(link->ConnectionTimeMs(), lastSend);

    std::vector<PlayerId> joined;
    a->PlayerJoined.Add([&](const RoomPlayer& player) { joined.push_back(player.id); });
    // A single update is enough: the news of c was kept while only the keep-alive ran, and a's
    // ordinary sending resumes with it.
    a->Update();
    EXPECT_THAT(joined, ElementsAre(c->LocalPlayer()));
    EXPECT_NE(link->LastSendTimeMs(), lastSend);
    EXPECT_NE(a->FindObject(car.Id()), nullptr);

    // The keep-alive may outlive the client.
    a.reset();
    // With the client gone the call must still return, and the link then reports that it isn't
    // connected.
    link->SendAcknowledgementsOnly();
    EXPECT_FALSE(link->IsConnected());
}

TEST_F(RoomTest, ARegionOnLoopbackAnswersAPingOfAtLeastOneMillisecond) {
    EXPECT_GE(RoomService::MeasurePing(config.regions.front(), 2000), 1);
    // No room server answers on this port, and 0 stands for no answer. That is why a loopback
    // reply quicker than a millisecond has to count as 1 above.
    EXPECT_EQ(RoomService::MeasurePing({.code = "xx", .host = "127.0.0.1", .port = 1}, 200), 0);
}

} // namespace
} // namespace tolvane

namespace tolvane {
namespace {

TEST_F(RoomTest, TwoGamesWithNothingConfiguredMeetOnLoopback) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("loopback-rooms-" + std::to_string(::getpid()));
    const std::filesystem::path file = folder / "loopback-rooms.json";
    int port = 0;
    {
        // Port 0 lets the system choose a free one. The probe closes at the end of this block,
        // which leaves that port for the services.
        const RoomServer probe({.region = {.code = "eu", .host = "127.0.0.1", .port = 0}});
        port = probe.Port(); // free a moment ago, so that no other server answers there
    }
    RoomsConfig::Generate({.code = "eu", .host = "127.0.0.1", .port = port}).Save(file);

    // Both services get an empty config and the same file, so the file is all that they share. The
    // test starts no server on that port itself, so the one that answers there comes from the
    // services.
    RoomService first({}, file);
    RoomService second({}, file);
    auto a = first.CreateClient();
    auto b = second.CreateClient();
    const RoomsConfig& shared = second.Config();
    ASSERT_TRUE(Start(*a, {.mode = StartMode::Create, .roomName = "Home#1000", .auth = first.CreateAuth("one")}).ok);
    ASSERT_TRUE(
        Start(*b, {.mode = StartMode::Join, .roomName = "Home#1000", .auth = second.CreateAuth("two")}, {a.get()}).ok);
    // Both clients are in one room, so the two services reached the same server and agree on the
    // credentials.
    EXPECT_EQ(b->ActivePlayers().size(), 2u);
    EXPECT_EQ(shared.regions.front().port, port);
    a.reset();
    b.reset();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tolvane
