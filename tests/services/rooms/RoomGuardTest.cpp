#include "RoomTestKit.h"
#include "services/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <algorithm>
#include <functional>

// A real tolvane-rooms process, honest players on room clients, and a hostile one who has the key pieces that every
// player has and speaks the protocol by hand.

namespace tolvane {
namespace {

using namespace std::chrono_literals;

/// One connection that says whatever its test wants, and keeps everything the server answers, in order.
class HostilePeer {
public:
    /// From that loopback address, or from 127.0.0.1.
    explicit HostilePeer(int port, const char* from = nullptr) {
        ENetAddress local{};
        if (from) {
            enet_address_set_host_ip(&local, from);
        }
        _host = enet_host_create(from ? &local : nullptr, 1, 2, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        _peer = ConnectToRooms(*_host, address, 2);
    }
    ~HostilePeer() { enet_host_destroy(_host); }
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    /// Reliable, in order, like everything an honest client says that matters.
    void Send(const ClientMessageAny& message) {
        const std::vector<std::uint8_t> bytes = RoomWire::Encode(message);
        enet_peer_send(_peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(_host);
    }
    /// Unsequenced, alone in its datagram, as a game sends its states.
    void SendState(const ClientMessageAny& message) {
        const std::vector<std::uint8_t> bytes = RoomWire::Encode(message);
        enet_peer_send(_peer, StateChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED));
        enet_host_flush(_host);
    }
    void Hello(const RoomAuthValues& auth) {
        Send(ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")});
    }

    void Update() {
        ENetEvent event{};
        while (enet_host_service(_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                dropped = true;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                stateDatagrams += event.channelID == StateChannel ? 1 : 0;
                if (auto messages = RoomWire::DecodeServer({event.packet->data, event.packet->dataLength})) {
                    received.insert(received.end(), messages->begin(), messages->end());
                }
                enet_packet_destroy(event.packet);
            }
        }
    }

    template <class Message>
    const Message* Last() const {
        for (auto each = received.rbegin(); each != received.rend(); ++each) {
            if (const auto* message = std::get_if<Message>(&*each)) {
                return message;
            }
        }
        return nullptr;
    }
    /// Every answer about the authority of that object, in order.
    std::vector<PlayerId> AuthorityAnswers(ObjectId object) const {
        std::vector<PlayerId> holders;
        for (const ServerMessageAny& message : received) {
            if (const auto* authority = std::get_if<ServerMessage::Authority>(&message);
                authority && authority->object == object) {
                holders.push_back(authority->holder);
            }
        }
        return holders;
    }

    /// The share of its unreliable sends that the library lets through, in ENET_PEER_PACKET_THROTTLE_SCALE.
    enet_uint32 Throttle() const { return _peer->packetThrottle; }
    bool connected = false;
    bool dropped = false;
    int stateDatagrams = 0; // what arrived on the states' channel
    std::vector<ServerMessageAny> received;

private:
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
};

class RoomGuardTest : public RoomTestOn<ProcessRooms> {
protected:
    /// Runs the honest clients and the hostile peer together until the condition holds; false after 5 s.
    static bool PumpWith(HostilePeer& hostile, std::initializer_list<RoomClient*> honest,
                         const std::function<bool()>& done) {
        return Pump(honest, [&] {
            hostile.Update();
            return done();
        });
    }

    /// The hostile peer says the Hello and asks to join the room by name, once it is connected; false when it was
    /// not dropped or let in within 5 s.
    static bool Greet(HostilePeer& hostile, const RoomAuthValues& auth, const std::string& room,
                      std::initializer_list<RoomClient*> honest) {
        bool sent = false;
        return PumpWith(hostile, honest, [&] {
            if (hostile.connected && !std::exchange(sent, true)) {
                hostile.Hello(auth);
                hostile.Send(ClientMessage::Start{.mode = StartMode::Join, .roomName = room});
            }
            return hostile.Last<ServerMessage::Joined>() || hostile.dropped;
        });
    }

    /// The hostile peer enters the room as a user of its own; its player id, or NoPlayer.
    PlayerId Enter(HostilePeer& hostile, const std::string& room, std::initializer_list<RoomClient*> honest) {
        const bool entered = Greet(hostile, Auth(fmt::format("mallory{}", ++users)), room, honest);
        return entered && !hostile.dropped ? hostile.Last<ServerMessage::Joined>()->localPlayer : NoPlayer;
    }

    /// Until the server has handled everything that the hostile peer sent before: a ping's answer comes after.
    bool Settle(HostilePeer& hostile, std::initializer_list<RoomClient*> honest) {
        const std::uint32_t nonce = ++_nonce;
        hostile.Send(ClientMessage::Ping{nonce});
        return PumpWith(hostile, honest, [&] {
            const auto* pong = hostile.Last<ServerMessage::Pong>();
            return pong && pong->nonce == nonce;
        });
    }

private:
    std::uint32_t _nonce = 0;
};

constexpr Vec3 Parked{10.0f, 0.0f, 4.0f};

// Each attack on a car that its holder drives, from a player who has been granted nothing: asking for it, writing
// it 60 m up, changing its words, despawning it, and all of it in a row.
TEST_F(RoomGuardTest, ADrivenCarStaysItsDriversWhateverAnotherPlayerSends) {
    using Attack = std::function<std::vector<ClientMessageAny>(ObjectId car, PlayerId self, std::uint32_t tick)>;
    const auto upInTheAir = [](ObjectId car, std::uint32_t tick) {
        return ClientMessage::State{{.object = car,
                                     .tick = tick,
                                     .pose = Pose{Parked + Vec3(0.0f, 60.0f, 0.0f), math::Identity},
                                     .teleports = 1}};
    };
    const auto rewritten = [](ObjectId car, PlayerId self, std::uint32_t tick) {
        return ClientMessage::State{{.object = car, .tick = tick, .firstWord = 5, .words = {self, 0xDEAD}}};
    };
    const std::vector<std::pair<const char*, Attack>> attacks{
        {"asks for it",
         [](ObjectId car, PlayerId, std::uint32_t) -> std::vector<ClientMessageAny> {
             return {ClientMessage::RequestAuthority{car}};
         }},
        {"writes it 60 m up",
         [&](ObjectId car, PlayerId, std::uint32_t tick) -> std::vector<ClientMessageAny> {
             return {upInTheAir(car, tick)};
         }},
        {"changes its words",
         [&](ObjectId car, PlayerId self, std::uint32_t tick) -> std::vector<ClientMessageAny> {
             return {rewritten(car, self, tick)};
         }},
        {"despawns it",
         [](ObjectId car, PlayerId, std::uint32_t) -> std::vector<ClientMessageAny> {
             return {ClientMessage::Despawn{car}};
         }},
        {"asks, then writes and despawns",
         [&](ObjectId car, PlayerId self, std::uint32_t tick) -> std::vector<ClientMessageAny> {
             return {ClientMessage::RequestAuthority{car}, upInTheAir(car, tick), rewritten(car, self, tick),
                     ClientMessage::Despawn{car}};
         }},
    };
    int round = 0;
    for (const auto& [name, attack] : attacks) {
        SCOPED_TRACE(name);
        const std::string room = fmt::format("Drive#{:04X}", 0x1000 + ++round);
        auto [master, driver] = InOneRoom<2>(room);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<std::uint32_t> words(14);
        words[5] = driver->LocalPlayer(); // the car's driver, as the game writes it
        RoomObject& car = driver->Spawn(7, AuthorityRule::StayWithoutHolder, {Parked, math::Identity}, words);
        ASSERT_TRUE(Pump({master.get(), driver.get()}, [&] { return master->FindObject(car.Id()) != nullptr; }));

        HostilePeer hostile(process.Port());
        const PlayerId self = Enter(hostile, room, {master.get(), driver.get()});
        ASSERT_NE(self, NoPlayer);
        const std::uint32_t tick = hostile.Last<ServerMessage::Joined>()->tick + 5; // newer than the driver's
        for (const ClientMessageAny& message : attack(car.Id(), self, tick)) {
            hostile.Send(message);
        }
        ASSERT_TRUE(Settle(hostile, {master.get(), driver.get()}));

        EXPECT_FALSE(hostile.dropped) << "nothing it sent breaks the format";
        for (const PlayerId holder : hostile.AuthorityAnswers(car.Id())) {
            EXPECT_EQ(holder, driver->LocalPlayer()) << "the answer to its asking names the driver";
        }
        EXPECT_TRUE(car.HasStateAuthority());
        // A late joiner sees the car as the room holds it.
        auto late = Client();
        ASSERT_TRUE(Start(*late, Join(room), {master.get(), driver.get()}).ok);
        const RoomObject* const seen = late->FindObject(car.Id());
        ASSERT_NE(seen, nullptr) << "the car is still there";
        EXPECT_EQ(seen->StateAuthority(), driver->LocalPlayer());
        EXPECT_EQ(seen->GetPose().position, Parked);
        EXPECT_EQ(seen->Word(5), driver->LocalPlayer());
        EXPECT_EQ(seen->Word(6), 0u);
        // And the driver goes on driving it.
        car.SetPose({Parked + Vec3(5.0f, 0.0f, 0.0f), math::Identity});
        EXPECT_TRUE(Pump({master.get(), driver.get(), late.get()}, [&] {
            const RoomObject* const copy = late->FindObject(car.Id());
            return copy && copy->GetPose().position.x == Parked.x + 5.0f;
        }));
    }
    EXPECT_TRUE(process.IsRunning());
}

TEST_F(RoomGuardTest, ACarPassesToAnotherPlayerOnlyOnTheMastersGrantAndOnlyToWhomItNames) {
    auto [master, driver, granted] = InOneRoom<3>("Grant#1000");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& car =
        driver->Spawn(7, AuthorityRule::StayWithoutHolder, {Parked, math::Identity}, std::vector<std::uint32_t>(14));
    ASSERT_TRUE(Pump({master.get(), driver.get(), granted.get()}, [&] { return granted->FindObject(car.Id()); }));
    HostilePeer hostile(process.Port());
    const PlayerId self = Enter(hostile, "Grant#1000", {master.get(), driver.get(), granted.get()});
    ASSERT_NE(self, NoPlayer);

    // It grants the car to itself, as if it were the referee; then the master grants it to somebody else.
    hostile.Send(ClientMessage::GrantAuthority{car.Id(), self});
    hostile.Send(ClientMessage::RequestAuthority{car.Id()});
    ASSERT_TRUE(Settle(hostile, {master.get(), driver.get(), granted.get()}));
    // The master's grant, then a call to the car's holder behind it, as the referee answers behind its grant: once
    // the call is in, so is the grant.
    master->GrantStateAuthority(car.Id(), granted->LocalPlayer());
    bool called = false;
    driver->RpcReceived.Add([&](const RoomRpc&) { called = true; });
    master->SendRpc(*master->FindObject(car.Id()), 1, NoPlayer, {});
    ASSERT_TRUE(Pump({master.get(), driver.get(), granted.get()}, [&] { return called; }));
    hostile.Send(ClientMessage::RequestAuthority{car.Id()});
    ASSERT_TRUE(Settle(hostile, {master.get(), driver.get(), granted.get()}));
    EXPECT_EQ(hostile.AuthorityAnswers(car.Id()), std::vector<PlayerId>(2, driver->LocalPlayer()));
    EXPECT_TRUE(car.HasStateAuthority());

    // The player it names takes it, once. The room hears of it at each player's next flush, which for players served
    // on different sockets is not the same moment.
    granted->RequestStateAuthority(*granted->FindObject(car.Id()));
    EXPECT_TRUE(Pump({master.get(), driver.get(), granted.get()}, [&] {
        return car.StateAuthority() == granted->LocalPlayer() && granted->FindObject(car.Id())->HasStateAuthority();
    }));
    hostile.Send(ClientMessage::RequestAuthority{car.Id()});
    ASSERT_TRUE(Settle(hostile, {master.get(), driver.get(), granted.get()}));
    EXPECT_EQ(hostile.AuthorityAnswers(car.Id()).back(), granted->LocalPlayer());

    // The master, whose referee decides the seats, takes a car itself without a grant.
    master->RequestStateAuthority(*master->FindObject(car.Id()));
    EXPECT_TRUE(Pump({master.get(), driver.get(), granted.get()},
                     [&] { return master->FindObject(car.Id())->HasStateAuthority(); }));
}

// Every client takes an object of the referee's template for the room's referee, whose holder answers the seat
// requests: a player who isn't the master spawning one, under any rule, costs it its place and reaches nobody.
TEST_F(RoomGuardTest, OnlyTheMasterSpawnsTheRoomsReferee) {
    auto [master, other] = InOneRoom<2>("Referee#1000");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::pair<std::uint32_t, AuthorityRule>> fakes{
        {RefereeTemplateKey, AuthorityRule::StayWithoutHolder},
        {RefereeTemplateKey, AuthorityRule::DespawnWithHolder},
        {RefereeTemplateKey, AuthorityRule::PassToMaster},
        {1, AuthorityRule::PassToMaster}, // any object that passes to the master is the master's to make
    };
    for (const auto& [key, rule] : fakes) {
        SCOPED_TRACE(fmt::format("template {:X}, rule {}", key, static_cast<int>(rule)));
        HostilePeer hostile(process.Port());
        const PlayerId self = Enter(hostile, "Referee#1000", {master.get(), other.get()});
        ASSERT_NE(self, NoPlayer);
        const ObjectId fake = (static_cast<ObjectId>(self) << 16) | 1;
        hostile.Send(ClientMessage::Spawn{{.object = fake, .templateKey = key, .rule = rule}});
        EXPECT_TRUE(PumpWith(hostile, {master.get(), other.get()},
                             [&] { return hostile.dropped && master->ActivePlayers().size() == 2; }));
        EXPECT_EQ(master->FindObject(fake), nullptr);
        EXPECT_EQ(other->FindObject(fake), nullptr);
    }
    // The master's own referee, and nothing else, under the rule that hands it to the next master.
    const ObjectId made = master->Spawn(RefereeTemplateKey, AuthorityRule::PassToMaster, {}, {}).Id();
    EXPECT_TRUE(Pump({master.get(), other.get()}, [&] { return other->FindObject(made) != nullptr; }));
}

// One connection holds a user id. A copy of its Hello, or an older signature, gets nothing and moves nobody; a Hello
// signed later, once the old line has fallen silent, is the player coming back over a new one, and takes its place.
TEST_F(RoomGuardTest, AUserIdIsInTheRoomOnceAndACopiedHelloGetsNothing) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const RoomAuthValues first = RoomAuth::Create(config.pieces, "victim", now);
    auto master = Client();
    auto victim = Client();
    ASSERT_TRUE(Start(*master, Create("Once#1000")).ok);
    ASSERT_TRUE(Start(*victim, {.mode = StartMode::Join, .roomName = "Once#1000", .auth = first}, {master.get()}).ok);
    std::vector<RoomEndReason> victimEnded;
    victim->ShutDown.Add([&](RoomEndReason reason) { victimEnded.push_back(reason); });
    const auto victims = [&] {
        return std::ranges::count_if(master->ActivePlayers(),
                                     [](const RoomPlayer& player) { return player.userId == "victim"; });
    };

    for (const auto& [name, auth] :
         {std::pair{"a copy of the victim's Hello", first},
          std::pair{"a Hello signed earlier", RoomAuth::Create(config.pieces, "victim", now - 10)}}) {
        SCOPED_TRACE(name);
        HostilePeer hostile(process.Port());
        ASSERT_TRUE(Greet(hostile, auth, "Once#1000", {master.get(), victim.get()}));
        EXPECT_TRUE(hostile.dropped);
        ASSERT_NE(hostile.Last<ServerMessage::Refused>(), nullptr);
        EXPECT_EQ(hostile.Last<ServerMessage::Refused>()->reason, RoomEndReason::AuthenticationFailed);
        EXPECT_EQ(hostile.Last<ServerMessage::Welcome>(), nullptr);
        EXPECT_EQ(hostile.Last<ServerMessage::Joined>(), nullptr);
        EXPECT_TRUE(victim->IsInRoom());
        EXPECT_EQ(victims(), 1);
    }

    // Signed later while the victim still talks: a second game of theirs, or anyone with the key, waits.
    const RoomAuthValues later = RoomAuth::Create(config.pieces, "victim", now + 1);
    const RoomStartArgs comeBack{.mode = StartMode::Join, .roomName = "Once#1000", .auth = later};
    EXPECT_EQ(Start(*Client(), comeBack, {master.get(), victim.get()}).reason, RoomEndReason::AuthenticationFailed);
    EXPECT_EQ(victims(), 1);

    // The victim's line dies without a word, and the player comes back on a new one before the old one times out.
    const auto silentFrom = std::chrono::steady_clock::now();
    ASSERT_TRUE(Pump({master.get()}, [&] { return std::chrono::steady_clock::now() - silentFrom > 3500ms; }));
    auto back = Client();
    ASSERT_TRUE(Start(*back, comeBack, {master.get()}).ok);
    ASSERT_TRUE(Pump({master.get(), victim.get(), back.get()}, [&] { return !victim->IsInRoom() && victims() == 1; }));
    EXPECT_EQ(victimEnded, std::vector<RoomEndReason>{RoomEndReason::Disconnected});
    EXPECT_TRUE(master->IsPlayerActive(back->LocalPlayer()));
    EXPECT_EQ(master->ActivePlayers().size(), 2u);

    // Gone again; within their window, its signatures let nobody in in its name.
    back->Shutdown();
    ASSERT_TRUE(Pump({master.get()}, [&] { return victims() == 0; }));
    for (const RoomAuthValues& copied : {first, later}) {
        HostilePeer hostile(process.Port());
        ASSERT_TRUE(Greet(hostile, copied, "Once#1000", {master.get()}));
        EXPECT_TRUE(hostile.dropped);
        EXPECT_EQ(hostile.Last<ServerMessage::Welcome>(), nullptr);
    }
    EXPECT_EQ(victims(), 0);
}

// A player writing whole states of its object as fast as it may: the room is sent no more of them than a game's
// pace, while a player at a game's pace reaches the room with every state; and the server takes no more messages
// than its rate.
TEST_F(RoomGuardTest, TheRoomIsSentAPlayersStatesAtAGamesPaceAtMost) {
    auto [master] = InOneRoom<1>("Pace#1000");
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        double perSecond;
        int words;  // of each state, from word 0; a game's car writes a few each tick and its 14 once a second
        bool pings; // pings in place of states: what the server takes at all
    };
    for (const Case& each : {Case{"a game's pace, on foot", 55.0, 8, false},
                             Case{"whole states as fast as it may", RoomLimits::MessagesPerSecond, 32, false},
                             Case{"pings at twice the rate", 2.0 * RoomLimits::MessagesPerSecond, 0, true}}) {
        SCOPED_TRACE(each.name);
        HostilePeer writer(process.Port());
        HostilePeer reader(process.Port());
        const PlayerId self = Enter(writer, "Pace#1000", {master.get()});
        ASSERT_NE(Enter(reader, "Pace#1000", {master.get()}), NoPlayer);
        ASSERT_NE(self, NoPlayer);
        const ObjectId object = (static_cast<ObjectId>(self) << 16) | 1;
        writer.Send(
            ClientMessage::Spawn{{.object = object, .words = std::vector<std::uint32_t>(RoomLimits::MaxWords)}});
        ASSERT_TRUE(Settle(writer, {master.get()}));
        const std::uint32_t tick = writer.Last<ServerMessage::Joined>()->tick;
        // The first word counts the states.
        const auto state = [&](int i) {
            std::vector<std::uint32_t> words(static_cast<std::size_t>(each.words), 0xA5A5A5A5u);
            words[0] = 1u + static_cast<std::uint32_t>(i);
            return ClientMessage::State{{.object = object, .tick = tick, .pose = Pose{}, .words = std::move(words)}};
        };
        constexpr double Seconds = 3.0;
        const int sent = static_cast<int>(each.perSecond * Seconds);
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < sent; ++i) {
            const auto due = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(i / each.perSecond));
            PumpWith(writer, {master.get()}, [&] {
                reader.Update();
                return std::chrono::steady_clock::now() >= due;
            });
            if (each.pings) {
                writer.Send(ClientMessage::Ping{1000u + static_cast<std::uint32_t>(i)});
            } else {
                writer.Send(state(i));
            }
        }
        // A rest, for the writer's rate to let its next message through.
        const auto rest = std::chrono::steady_clock::now() + 500ms;
        PumpWith(writer, {master.get()}, [&] {
            reader.Update();
            return std::chrono::steady_clock::now() >= rest;
        });
        ASSERT_TRUE(Settle(writer, {master.get()}));
        // The server took the writer's messages within this span, however late a loaded machine ran the loop above:
        // its pace is counted on the server's clock, so what it may pass is counted over the same span.
        const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        RecordProperty(fmt::format("span_{}", static_cast<int>(each.perSecond)), fmt::format("{:.3f}", span));
        ASSERT_TRUE(Settle(reader, {master.get()}));
        EXPECT_FALSE(writer.dropped);
        if (each.pings) {
            const auto answered = std::ranges::count_if(writer.received, [](const ServerMessageAny& message) {
                const auto* pong = std::get_if<ServerMessage::Pong>(&message);
                return pong && pong->nonce >= 1000;
            });
            EXPECT_LE(answered, RoomLimits::MessageBurst + RoomLimits::MessagesPerSecond * span);
            EXPECT_GE(answered, RoomLimits::MessagesPerSecond * Seconds);
            continue;
        }
        const auto relayed = std::ranges::count_if(reader.received, [&](const ServerMessageAny& message) {
            const auto* relay = std::get_if<ServerMessage::State>(&message);
            return relay && relay->state.object == object;
        });
        const double bytes = static_cast<double>(RoomWire::Encode(state(0)).size());
        if (bytes * each.perSecond <= RoomLimits::RelayedStateBytesPerSecond) {
            EXPECT_EQ(relayed, sent) << "every state of a game's pace";
        } else {
            const double most = RoomLimits::RelayedStateBytesBurst + RoomLimits::RelayedStateBytesPerSecond * span;
            EXPECT_LE(static_cast<double>(relayed) * bytes, most * 1.1) << relayed << " of " << sent;
            EXPECT_GE(static_cast<double>(relayed) * bytes, RoomLimits::RelayedStateBytesPerSecond * Seconds * 0.9);
        }
        // Whatever was shed, the room keeps the newest for whoever joins.
        auto late = Client();
        ASSERT_TRUE(Start(*late, Join("Pace#1000"), {master.get()}).ok);
        ASSERT_NE(late->FindObject(object), nullptr);
        EXPECT_EQ(late->FindObject(object)->Word(0), static_cast<std::uint32_t>(sent));
    }
}

// A crowd of signed-in peers in a room of their own, each writing states as fast as it may, beside two players in
// another room: whole states, over the bytes a room is sent of a player's, and small ones, within them but faster
// than any game. The players get every state of each other's; each of the crowd is sent a datagram of states a tick
// once it is over its pace, where the room's traffic would fill one at every flush of the server.
TEST_F(RoomGuardTest, ACrowdWritingAsFastAsItMayIsShedBeforeThePlayersInOtherRooms) {
    auto [writer, reader] = InOneRoom<2>("Honest#1");
    ASSERT_FALSE(HasFatalFailure());
    RoomObject& car = writer->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
    // The ticks whose state the writer sent: on a busy machine its frames come late, and it runs the missed ticks
    // together or, after a long one, not at all.
    std::vector<std::uint32_t> written;
    writer->Ticked.Add([&car, &written](std::uint32_t tick) {
        car.SetWord(0, tick);
        written.push_back(tick);
    });
    // A third player of their room, who keeps every state that it is sent of the car, where a game's rendered frame
    // would see only the newest of those that came since the last.
    HostilePeer watcher(process.Port(), "127.0.0.2"); // beside the crowd, which takes what one address may hold
    ASSERT_NE(Enter(watcher, "Honest#1", {writer.get(), reader.get()}), NoPlayer);

    struct Case {
        const char* name;
        int words; // of each state
    };
    for (const Case& each : {Case{"whole states", RoomLimits::MaxWords}, Case{"small states", 1}}) {
        SCOPED_TRACE(each.name);
        const std::string room = fmt::format("Crowd#{}", each.words);
        constexpr int Crowd = 15;
        std::vector<std::unique_ptr<HostilePeer>> crowd;
        std::vector<ObjectId> objects;
        std::uint32_t tick = 0;
        for (int i = 0; i < Crowd; ++i) {
            HostilePeer& peer = *crowd.emplace_back(std::make_unique<HostilePeer>(process.Port()));
            bool sent = false;
            ASSERT_TRUE(Pump({writer.get(), reader.get()}, [&] {
                peer.Update();
                if (peer.connected && !std::exchange(sent, true)) {
                    peer.Hello(Auth(fmt::format("crowd{}_{}", each.words, i)));
                    peer.Send(ClientMessage::Start{.mode = StartMode::JoinOrCreate, .roomName = room});
                }
                return peer.Last<ServerMessage::Joined>() != nullptr;
            }));
            const ServerMessage::Joined& joined = *peer.Last<ServerMessage::Joined>();
            tick = joined.tick;
            objects.push_back((static_cast<ObjectId>(joined.localPlayer) << 16) | 1);
            peer.Send(ClientMessage::Spawn{
                {.object = objects.back(), .words = std::vector<std::uint32_t>(RoomLimits::MaxWords)}});
        }

        // 3.5 s at the most messages a second allowed; the crowd's datagrams are counted in the last second, when
        // each of them has long spent its bursts.
        constexpr double Seconds = 3.5;
        const auto started = std::chrono::steady_clock::now();
        const auto since = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        std::vector<int> sentBy(Crowd, 0);
        std::vector<int> countedFrom(Crowd, -1);
        written.clear();
        watcher.received.clear();
        const std::uint32_t firstTick = writer->Tick();
        enet_uint32 letThrough = ENET_PEER_PACKET_THROTTLE_SCALE;
        // The longest that the crowd went without writing, from a second before the count on: the server holds a
        // peer to its pace for a second after it last went beyond, and a test kept from its core for longer lets it go.
        double lastRound = 0.0;
        double longestPause = 0.0;
        Pump({writer.get(), reader.get()}, [&] {
            const double now = since();
            if (now >= Seconds - 2.0) {
                longestPause = std::max(longestPause, now - lastRound);
            }
            lastRound = now;
            // Each of them at a moment of its own in the 1/120 s, as a crowd that entered one by one would be.
            for (int i = 0; i < Crowd; ++i) {
                int& sent = sentBy[static_cast<std::size_t>(i)];
                for (; sent < static_cast<int>(now * RoomLimits::MessagesPerSecond + static_cast<double>(i) / Crowd);
                     ++sent) {
                    crowd[static_cast<std::size_t>(i)]->SendState(
                        ClientMessage::State{{.object = objects[static_cast<std::size_t>(i)],
                                              .tick = tick,
                                              .pose = Pose{},
                                              .words = std::vector<std::uint32_t>(static_cast<std::size_t>(each.words),
                                                                                  static_cast<std::uint32_t>(sent))}});
                }
            }
            watcher.Update();
            for (int i = 0; i < Crowd; ++i) {
                HostilePeer& peer = *crowd[static_cast<std::size_t>(i)];
                letThrough = std::min(letThrough, peer.Throttle());
                peer.Update();
                peer.received.clear();
                if (now >= Seconds - 1.0 && countedFrom[static_cast<std::size_t>(i)] < 0) {
                    countedFrom[static_cast<std::size_t>(i)] = peer.stateDatagrams;
                }
            }
            return now >= Seconds;
        });
        const std::uint32_t lastTick = writer->Tick();
        PumpWith(watcher, {writer.get(), reader.get()}, [&] { return writer->Tick() >= lastTick + 5; });
        // Else the crowd wrote slower than it meant to, and what the server made of its pace proves nothing.
        ASSERT_EQ(letThrough, ENET_PEER_PACKET_THROTTLE_SCALE) << "the crowd's own line held back some of its states";
        RecordProperty(fmt::format("crowd_pause_{}", each.words), fmt::format("{:.3f}", longestPause));
        ASSERT_LT(longestPause, 1.0) << "the crowd stopped writing for longer than the server holds it to its pace";

        int most = 0;
        for (int i = 0; i < Crowd; ++i) {
            const HostilePeer& peer = *crowd[static_cast<std::size_t>(i)];
            EXPECT_FALSE(peer.dropped);
            most = std::max(most, peer.stateDatagrams - countedFrom[static_cast<std::size_t>(i)]);
        }
        // Once a tick, and the odd flush over; before, some 150 to 300 a second.
        RecordProperty(fmt::format("crowd_datagrams_{}", each.words), most);
        EXPECT_LE(most, 2 * RoomLimits::TickRate) << "the most state datagrams a member of the crowd got in 1 s";
        EXPECT_TRUE(writer->IsInRoom() && reader->IsInRoom());
        // Every state of the player's car that its writer sent, but the odd one lost as any datagram may be.
        const auto within = [&](std::uint32_t tick) { return tick > firstTick && tick <= lastTick; };
        const auto sent = std::ranges::count_if(written, within);
        std::vector<std::uint32_t> got;
        for (const ServerMessageAny& message : watcher.received) {
            if (const auto* relay = std::get_if<ServerMessage::State>(&message);
                relay && relay->state.object == car.Id() && relay->state.firstWord == 0 &&
                !relay->state.words.empty() && within(relay->state.words[0])) {
                got.push_back(relay->state.words[0]);
            }
        }
        std::ranges::sort(got);
        const auto delivered = std::distance(got.begin(), std::ranges::unique(got).begin());
        RecordProperty(fmt::format("honest_states_{}", each.words),
                       fmt::format("{} of {} sent, {} ticks", delivered, sent, lastTick - firstTick));
        ASSERT_GE(sent, RoomLimits::TickRate) << "too few states of the writer's to judge by";
        EXPECT_GE(static_cast<double>(delivered), 0.9 * static_cast<double>(sent))
            << delivered << " of the " << sent << " states sent";
    }
}

} // namespace
} // namespace tolvane
