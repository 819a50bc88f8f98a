// The room server under attack: a real tolvane-rooms process, and connections of our own that break the game's
// manners on purpose, all on loopback addresses.
#include "multiplayer/session/MultiplayerManager.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"
#include "support/LoopbackLink.h"
#include "support/RoomCrowd.h"
#include "support/RoomsProcess.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

/// One connection that says a valid Hello and then pings, from a loopback address of its choice: how a test sees
/// whether the server still serves, and the sender of whatever a test makes it send.
class Pinger {
public:
    Pinger(const RoomsConfig& config, const std::string& from = "127.0.0.1")
        : _config(config), _link(config.regions.front().port, from) {}

    /// Connects and says Hello; true once welcomed, within 5 s.
    bool Greet() {
        const auto until = Clock::now() + std::chrono::seconds(5);
        bool helloSent = false;
        while (!_welcomed && !_ended && Clock::now() < until) {
            Service(1);
            if (_connected && !helloSent) {
                // Each a user of its own, as the players of a room are.
                static int users = 0;
                _link.Hello(_config.pieces, fmt::format("pinger{}", ++users), UnixNow());
                helloSent = true;
            }
        }
        return _welcomed;
    }

    /// Pings every 20 ms for that long, and answers the longest time in s that the server left it without a pong.
    double LongestSilence(double seconds) {
        Pinger* self = this;
        return LongestSilenceOfAll({&self, 1}, seconds);
    }

    /// The same for several, each pinging every 20 ms in turn: the longest time in s that the server answered none
    /// of them. A datagram lost on the way leaves one of them waiting for the library to send it again; a pass of
    /// the server that takes long leaves them all.
    static double LongestSilenceOfAll(std::span<Pinger* const> pingers, double seconds) {
        const auto started = Clock::now();
        auto lastPong = started;
        std::vector<Clock::time_point> nextPing;
        for (std::size_t i = 0; i < pingers.size(); ++i) {
            nextPing.push_back(started + std::chrono::milliseconds(20) * i / pingers.size());
        }
        double longest = 0.0;
        std::uint32_t nonce = 0;
        const auto ended = [&] { return std::ranges::any_of(pingers, [](const Pinger* p) { return p->_ended; }); };
        while (!ended() && Clock::now() - started < std::chrono::duration<double>(seconds)) {
            for (std::size_t i = 0; i < pingers.size(); ++i) {
                if (Clock::now() >= nextPing[i]) {
                    pingers[i]->Send(RoomWire::Encode(ClientMessage::Ping{++nonce}));
                    nextPing[i] += std::chrono::milliseconds(20);
                }
                // A round waits a millisecond at most, on its last.
                if (pingers[i]->Service(i + 1 == pingers.size() ? 1 : 0) > 0) {
                    lastPong = Clock::now();
                }
            }
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - lastPong).count());
        }
        return ended() ? seconds : longest;
    }

    void Send(const std::vector<std::uint8_t>& bytes) { _link.Send(bytes); }

    /// Answers the library on this connection without waiting, as a game's network thread goes on doing whatever
    /// else the game waits for: a player left unanswered for seconds is rightly dropped.
    static void KeepUp(std::span<Pinger* const> pingers) {
        for (Pinger* pinger : pingers) {
            pinger->Service(0);
        }
    }

    std::optional<RoomEndReason> endedFor; // what the server said when it ended the connection

    /// Runs until the server ends the connection, for up to that long; whether it did.
    bool EndedWithin(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!_ended && Clock::now() < until) {
            Service(1);
        }
        return _ended;
    }

private:
    /// Answers the pongs that arrived.
    int Service(enet_uint32 waitMs) {
        int pongs = 0;
        ENetEvent event{};
        while (enet_host_service(_host, &event, waitMs) > 0) {
            waitMs = 0;
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                _connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                _ended = true;
                endedFor = endedFor ? endedFor : DisconnectReason(event.data);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const auto messages = RoomWire::DecodeServer({event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                for (const ServerMessageAny& message : messages.value_or(std::vector<ServerMessageAny>{})) {
                    _welcomed = _welcomed || std::holds_alternative<ServerMessage::Welcome>(message);
                    pongs += std::holds_alternative<ServerMessage::Pong>(message) ? 1 : 0;
                    if (const auto* refused = std::get_if<ServerMessage::Refused>(&message)) {
                        _ended = true;
                        endedFor = refused->reason;
                    }
                }
            }
        }
        return pongs;
    }

    RoomsConfig _config;
    LoopbackLink _link;
    ENetHost* _host = _link.Host();
    bool _connected = false;
    bool _welcomed = false;
    bool _ended = false;
};

/// Crowds of connections from many loopback addresses, `perAddress` from each, served on a thread of their own until
/// Stop: `begin` once for each crowd, then `pass` for each, round after round, and `round` after each round.
class Flood {
public:
    using Each = std::function<void(RoomCrowd&)>;

    Flood(const RoomsProcess& server, const std::string& addressPrefix, int firstAddress, int addresses, int perAddress,
          Each begin, Each pass, std::function<void()> round = {})
        : _thread([=, this, port = server.Port()] {
              for (int i = 0; i < addresses; ++i) {
                  _crowds.push_back(std::make_unique<RoomCrowd>(fmt::format("{}{}", addressPrefix, firstAddress + i),
                                                                perAddress, port));
              }
              for (auto& crowd : _crowds) {
                  begin(*crowd);
              }
              while (_flooding) {
                  for (auto& crowd : _crowds) {
                      pass(*crowd);
                  }
                  if (round) {
                      round();
                  }
              }
          }) {}
    ~Flood() { Stop(); }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    /// Ends the flood; `after` then sees each crowd, on the caller's thread.
    void Stop(const Each& after = {}) {
        _flooding = false;
        if (_thread.joinable()) {
            _thread.join();
        }
        for (auto& crowd : _crowds) {
            if (after) {
                after(*crowd);
            }
        }
    }

private:
    std::atomic<bool> _flooding = true;
    std::vector<std::unique_ptr<RoomCrowd>> _crowds;
    std::thread _thread; // last: it starts with the others in place
};

/// The longest pass of the server's, in ms of a core, as it says when it stops; infinity when it says nothing.
double LongestPassMs(const RoomsProcess& server) {
    const std::string& said = server.LastWords();
    const std::string mark = "longest pass took ";
    const std::size_t at = said.find(mark);
    return at == std::string::npos ? std::numeric_limits<double>::infinity()
                                   : std::strtod(said.c_str() + at + mark.size(), nullptr);
}

/// The game's own client asks for a room, while `meanwhile` runs beside it; what it was told, and how long that took
/// in s.
std::pair<RoomStartResult, double> StartAsTheGameDoes(const RoomsConfig& config,
                                                      const std::function<void()>& meanwhile = {}) {
    RoomClient client(config);
    const auto started = Clock::now();
    const Task<RoomStartResult> start = client.StartAsync({.mode = StartMode::QuickJoin,
                                                           .properties = {{"pw", 0}},
                                                           .auth = RoomAuth::Create(config.pieces, "late", UnixNow())});
    while (!start.IsDone() && Clock::now() - started < std::chrono::seconds(15)) {
        client.Update();
        if (meanwhile) {
            meanwhile();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    return {start.IsDone() ? start.Result() : RoomStartResult{.errorText = "no answer"}, took};
}

TEST(RoomFlood, StrangersAnnouncingHugePacketsCostTheServerNothingAndPlayersKeepBeingServed) {
    const auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    Pinger player(config);
    ASSERT_TRUE(player.Greet());

    // 300 connections from ten addresses, each announcing a packet of 1 MiB before any Hello and then sending its
    // fragments for as long as the server takes them.
    constexpr int Addresses = 10;
    constexpr int PerAddress = 30;
    std::atomic<int> in = 0;
    int sentAway = 0;
    Flood flood(
        server, "127.0.0.", 10, Addresses, PerAddress,
        [&](RoomCrowd& crowd) {
            crowd.Service(5.0, [&] { return crowd.In() == PerAddress; });
            in += crowd.In();
            crowd.SendToAll(1 << 20);
        },
        [](RoomCrowd& crowd) { crowd.Service(0.0); });
    const double silence = player.LongestSilence(6.0);
    flood.Stop([&](RoomCrowd& crowd) { sentAway += crowd.Ended(RoomEndReason::ProtocolViolation); });

    EXPECT_EQ(in, Addresses * PerAddress);
    EXPECT_EQ(sentAway, Addresses * PerAddress);
    EXPECT_LT(server.PeakResidentMb(), 128.0);
    EXPECT_LT(silence, 0.25);
    EXPECT_TRUE(server.IsRunning());
}

TEST(RoomFlood, ANewcomerFromAFullAddressIsToldAtOnceThatTheServersAreBusy) {
    const auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    // More connections than one address may hold, from the address that the newcomer comes from as well.
    RoomCrowd crowd("127.0.0.1", 36, server.Port());
    // Each is in as soon as the library answers; the server's refusal follows.
    crowd.Service(5.0, [&] { return crowd.Ended() == 4; });
    EXPECT_EQ(crowd.In(), 32);
    EXPECT_EQ(crowd.Ended(RoomEndReason::ServiceBusy), 4);

    const auto [result, seconds] = StartAsTheGameDoes(config);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, RoomEndReason::ServiceBusy);
    EXPECT_EQ(MultiplayerManager::DescribeStartFailure(result.reason), "Servers are busy. Try again later.");
    EXPECT_LT(seconds, 1.0); // a time-out would take 10

    Pinger neighbour(config, "127.0.0.2");
    EXPECT_TRUE(neighbour.Greet()) << "the limit is the address's, not the server's";
}

TEST(RoomFlood, ANewcomerToAFullServerIsToldAtOnceThatTheServersAreBusy) {
    // The same door as above, in a server of four places that the test fills with players from four addresses.
    RoomsConfig config = RoomsConfig::Generate({});
    RoomServer server(
        {.region = {.code = "eu", .host = "127.0.0.1", .port = 0}, .pieces = config.pieces, .maxPeers = 4});
    server.Start();
    config.regions = {{.code = "eu", .host = "127.0.0.1", .port = server.Port()}};
    std::vector<std::unique_ptr<Pinger>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<Pinger>(config, fmt::format("127.0.0.{}", 20 + i)));
        ASSERT_TRUE(players.back()->Greet());
    }

    const auto [result, seconds] = StartAsTheGameDoes(config);
    EXPECT_EQ(result.reason, RoomEndReason::ServiceBusy);
    EXPECT_LT(seconds, 1.0);
}

TEST(RoomFlood, StrangersHoldingEverySlotMakeRoomForANewcomerAndLeaveWithoutHoldingUpThePlayers) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    // Players from addresses of their own, so that the kernel deals them out between the server's sockets; and as
    // many of a server that nobody attacks, on the same machine at the same moments, whose answers tell what the
    // machine's own load costs a player.
    const auto quiet = RoomsProcess::Start();
    const RoomsConfig quietConfig = RoomsConfig::Load(quiet.ConfigPath());
    std::vector<std::unique_ptr<Pinger>> players;
    std::vector<Pinger*> playing;
    std::vector<Pinger*> standingBy;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<Pinger>(config, fmt::format("127.0.3.{}", 1 + i)));
        ASSERT_TRUE(players.back()->Greet());
        playing.push_back(players.back().get());
        players.push_back(std::make_unique<Pinger>(quietConfig, fmt::format("127.0.4.{}", 1 + i)));
        ASSERT_TRUE(players.back()->Greet());
        standingBy.push_back(players.back().get());
    }
    const auto keepUp = [&] {
        Pinger::KeepUp(playing);
        Pinger::KeepUp(standingBy);
    };

    // 4,000 connections that never say Hello, 32 from each of 125 addresses, each renewed as soon as it is dropped,
    // and until the newcomer has come, 3,200 more from 100 addresses: enough beyond the server's 4,000 places that it
    // is full when the newcomer comes, while some of them are on their way back, as on a busy machine hundreds are
    // (each asks twice, the second time with its cookie).
    // They come an address at a time, as the server takes a few hundred newcomers a pass.
    constexpr int Addresses = 125;
    constexpr int Surplus = 100;
    constexpr int PerAddress = 32;
    std::atomic<int> renewed = 0;
    std::atomic<int> turnedAway = 0; // told that the server is busy, which it says only when it is full
    std::atomic<bool> newcomerCame = false;
    int turnedAwayThisRound = 0;
    int begun = 0;
    std::set<const RoomCrowd*> surplus;
    Flood flood(
        server, "127.0.2.", 1, Addresses + Surplus, PerAddress,
        [&](RoomCrowd& crowd) {
            if (begun++ >= Addresses) {
                surplus.insert(&crowd);
            }
            crowd.Service(0.005);
        },
        [&](RoomCrowd& crowd) {
            crowd.Service(0.0);
            if (!newcomerCame || !surplus.contains(&crowd)) {
                renewed += crowd.Renew();
            }
            turnedAwayThisRound += crowd.Ended(RoomEndReason::ServiceBusy);
        },
        [&] { turnedAway = std::exchange(turnedAwayThisRound, 0); });
    // The crowd's own threads fill the server, at their own pace: a machine busy with other work slows them down.
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (turnedAway == 0 && Clock::now() < until) {
        keepUp();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(turnedAway, 0) << "the strangers never filled the server";

    const auto [result, seconds] = StartAsTheGameDoes(config, keepUp);
    EXPECT_TRUE(result.ok) << "the newcomer is told " << result.errorText;
    newcomerCame = true;
    // The strangers that came together reach their deadline together, and are renewed as they go.
    std::future<double> quietSilence =
        std::async(std::launch::async, [&] { return Pinger::LongestSilenceOfAll(standingBy, 4.5); });
    const double silence = Pinger::LongestSilenceOfAll(playing, 4.5);
    const double calm = quietSilence.get();
    flood.Stop();
    for (const Pinger* player : playing) {
        EXPECT_FALSE(player->endedFor) << "a player was ended for " << static_cast<int>(*player->endedFor);
    }
    EXPECT_TRUE(server.IsRunning());
    server.Stop();

    EXPECT_GT(renewed, 3000) << "the deadline has dropped the strangers";
    RecordProperty("calm_s", fmt::format("{:.3f}", calm));
    RecordProperty("silence_s", fmt::format("{:.3f}", silence));
    // Ending strangers by the thousand in one pass, or gracefully, leaves players unanswered for seconds and drops
    // some; a test machine that runs many tests at once leaves them unanswered for up to 0.3 s by itself, and the
    // players of the quiet server as long.
    EXPECT_LT(silence, std::max(0.5, 4.0 * calm))
        << "the longest that no player got an answer, in s, against " << calm << " s for those of a quiet server";
    // What the server's own work held its players up, whatever the machine's load: the longest of its passes.
    const double longestPassMs = LongestPassMs(server);
    RecordProperty("longest_pass_ms", fmt::format("{:.2f}", longestPassMs));
    EXPECT_LT(longestPassMs, 20.0) << server.LastWords();
}

/// Asks for connections from many loopback addresses, as many from each as the library takes of one, once a second,
/// with the cookie that the server gave each address, and never says the handshake's last word: each costs its sender
/// a datagram, and the library a slot while it waits.
/// The library's request for a connection, as a game's first datagram: the peer slot it gives itself, a number that
/// tells this connection from the others, and the cookie it echoes (0 for none).
using ConnectDatagram = std::array<std::uint8_t, sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect)>;
ConnectDatagram AskToConnect(enet_uint16 outgoingPeerID, enet_uint32 connectID, enet_uint32 cookie) {
    ENetProtocolConnect command{};
    command.header.command = static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_CONNECT) |
                                                     static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
    command.header.channelID = 0xFF;
    command.header.reliableSequenceNumber = htons(1);
    command.outgoingPeerID = htons(outgoingPeerID);
    command.incomingSessionID = 0xFF;
    command.outgoingSessionID = 0xFF;
    command.mtu = htonl(ENET_HOST_DEFAULT_MTU);
    command.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    command.channelCount = htonl(RoomChannels);
    command.connectID = connectID;
    command.data = htonl(cookie);
    ConnectDatagram datagram{};
    const ENetProtocolHeader header{
        .peerID = htons(static_cast<enet_uint16>(static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID) |
                                                 static_cast<int>(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME))),
        .sentTime = htons(static_cast<enet_uint16>(enet_time_get()))};
    std::memcpy(datagram.data(), &header, sizeof header);
    std::memcpy(datagram.data() + sizeof header, &command, sizeof command);
    return datagram;
}

class Handshakes {
public:
    Handshakes(int port, int addresses) {
        for (int i = 0; i < addresses; ++i) {
            ENetAddress local{};
            enet_address_set_host_ip(&local, fmt::format("127.0.{}.{}", 100 + i / 200, 1 + i % 200).c_str());
            const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
            enet_socket_bind(socket, &local);
            enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
            _sockets.push_back(socket);
        }
        _cookies.resize(_sockets.size());
        enet_address_set_host_ip(&_server, "127.0.0.1");
        _server.port = static_cast<enet_uint16>(port);
        // A round a second: far more than the library could ever finish, and no more than the socket takes in.
        _thread = std::thread([this] {
            for (auto round = Clock::now(); _asking; round += std::chrono::seconds(1)) {
                AskAll();
                ++rounds;
                while (_asking && Clock::now() < round + std::chrono::seconds(1)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        });
    }
    ~Handshakes() {
        _asking = false;
        _thread.join();
        for (const ENetSocket socket : _sockets) {
            enet_socket_destroy(socket);
        }
    }
    Handshakes(const Handshakes&) = delete;
    Handshakes& operator=(const Handshakes&) = delete;

    std::atomic<int> rounds = 0;

private:
    void AskAll() {
        for (std::size_t at = 0; at < _sockets.size(); ++at) {
            const ENetSocket socket = _sockets[at];
            for (int i = 0; i < PerAddress; ++i) {
                // a new connection each time
                ConnectDatagram datagram = AskToConnect(static_cast<enet_uint16>(i), ++_connectId, _cookies[at]);
                ENetBuffer buffer{.data = datagram.data(), .dataLength = datagram.size()};
                enet_socket_send(socket, &_server, &buffer, 1);
            }
            std::array<std::uint8_t, 1500> answer{};
            ENetBuffer buffer{.data = answer.data(), .dataLength = answer.size()};
            ENetAddress from{};
            for (int got = 0; (got = enet_socket_receive(socket, &from, &buffer, 1)) > 0;) {
                if (const auto cookie = ReadCookieAnswer({answer.data(), static_cast<std::size_t>(got)})) {
                    _cookies[at] = cookie->cookie;
                }
            }
        }
    }

    static constexpr int PerAddress = 36; // what the server's library takes of one address, and then some
    EnetLibrary _library;
    std::vector<ENetSocket> _sockets;
    std::vector<std::uint32_t> _cookies; // the server's last for each socket, 0 until it gives one
    ENetAddress _server{};
    enet_uint32 _connectId = 0;
    std::atomic<bool> _asking = true;
    std::thread _thread; // last: it starts with the others in place
};

TEST(RoomFlood, HandshakesLeftUnfinishedFromManyAddressesMakeWayForANewcomer) {
    const auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    // 600 addresses of 36 each are more than every slot of the server's sockets together. Before, they kept them all
    // for as long as the library resends its half of a handshake, and nobody else got in.
    // And a player of a server that nobody floods, on the same machine at the same moments, whose answers tell what the
    // machine's own load costs a player: one kept from its cores by other work loses datagrams at the kernel however
    // it reads them, the more so when a flood fills its queue while it waits.
    const auto quiet = RoomsProcess::Start();
    const RoomsConfig quietConfig = RoomsConfig::Load(quiet.ConfigPath());
    Pinger standingBy(quietConfig, "127.0.0.3");
    ASSERT_TRUE(standingBy.Greet());
    Handshakes flood(server.Port(), 600);
    while (flood.rounds < 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto started = Clock::now();
    Pinger newcomer(config, "127.0.0.2");
    EXPECT_TRUE(newcomer.Greet()) << "the newcomer never got in";
    RecordProperty("welcomed_after_s",
                   fmt::format("{:.3f}", std::chrono::duration<double>(Clock::now() - started).count()));
    constexpr double Window = 3.0; // s, longer than any bound below, so that a newcomer never answered fails
    std::future<double> quietSilence =
        std::async(std::launch::async, [&] { return standingBy.LongestSilence(Window); });
    const double silence = newcomer.LongestSilence(Window);
    const double calm = quietSilence.get();
    RecordProperty("calm_s", fmt::format("{:.3f}", calm));
    RecordProperty("silence_s", fmt::format("{:.3f}", silence));
    EXPECT_LT(silence, std::min(std::max(1.0, 4.0 * calm), 0.9 * Window))
        << "and it is served: the longest that it got no answer, in s, against " << calm << " s for a quiet server";
    EXPECT_TRUE(server.IsRunning());
}

/// Asks for connections from addresses that never hear the answer, as a sender that forges them does: each request
/// from another loopback address, so that no address ever has more than one waiting, at that many a second. The
/// answers go to a socket that never reads them.
class ForgedHandshakes {
public:
    ForgedHandshakes(int port, int perSecond) : _socket(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        ::bind(_socket, reinterpret_cast<const sockaddr*>(&any), sizeof any);
        _server.sin_family = AF_INET;
        _server.sin_port = htons(static_cast<std::uint16_t>(port));
        _server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _thread = std::thread([this, perSecond] {
            const auto began = Clock::now();
            std::int64_t sent = 0;
            while (_asking) {
                const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
                for (; sent < static_cast<std::int64_t>(elapsed * perSecond); ++sent) {
                    Ask(static_cast<std::uint32_t>(sent));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            this->sent = sent;
        });
    }
    ~ForgedHandshakes() {
        _asking = false;
        _thread.join();
        ::close(_socket);
    }
    ForgedHandshakes(const ForgedHandshakes&) = delete;
    ForgedHandshakes& operator=(const ForgedHandshakes&) = delete;

    std::atomic<std::int64_t> sent = 0;

private:
    void Ask(std::uint32_t n) {
        ConnectDatagram datagram = AskToConnect(0, n + 1, 0);
        // From 127.64.0.1 on, a new address each time, 65,536 of them before the first comes again.
        in_pktinfo from{};
        from.ipi_spec_dst.s_addr = htonl((127u << 24) | (64u << 16) | ((n % 65535u) + 1u));
        std::array<char, CMSG_SPACE(sizeof from)> control{};
        iovec bytes{.iov_base = datagram.data(), .iov_len = datagram.size()};
        msghdr message{};
        message.msg_name = &_server;
        message.msg_namelen = sizeof _server;
        message.msg_iov = &bytes;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr* header0 = CMSG_FIRSTHDR(&message);
        header0->cmsg_level = IPPROTO_IP;
        header0->cmsg_type = IP_PKTINFO;
        header0->cmsg_len = CMSG_LEN(sizeof from);
        std::memcpy(CMSG_DATA(header0), &from, sizeof from);
        ::sendmsg(_socket, &message, MSG_DONTWAIT);
    }

    EnetLibrary _library;
    int _socket = -1;
    sockaddr_in _server{};
    std::atomic<bool> _asking = true;
    std::thread _thread; // last: it starts with the others in place
};

/// Games on a line of some 250 ms round trip, or stalled that long: each services its end of the library that
/// seldom, and says its Hello once connected. The s until each was welcomed, or infinity.
std::vector<double> WelcomedOverSlowLines(const RoomsConfig& config, int games, double within) {
    std::vector<std::unique_ptr<LoopbackLink>> links;
    for (int i = 0; i < games; ++i) {
        links.push_back(std::make_unique<LoopbackLink>(config.regions.front().port, fmt::format("127.0.0.{}", 3 + i)));
    }
    std::vector<double> welcomed(links.size(), std::numeric_limits<double>::infinity());
    std::vector<bool> helloSent(links.size(), false);
    const auto started = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    while (elapsed() < within && std::ranges::any_of(welcomed, [](double at) { return std::isinf(at); })) {
        for (std::size_t i = 0; i < links.size(); ++i) {
            ENetEvent event{};
            while (enet_host_service(links[i]->Host(), &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT && !helloSent[i]) {
                    links[i]->Hello(config.pieces, fmt::format("slow{}", i), UnixNow());
                    helloSent[i] = true;
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    const auto messages = RoomWire::DecodeServer({event.packet->data, event.packet->dataLength});
                    enet_packet_destroy(event.packet);
                    for (const ServerMessageAny& message : messages.value_or(std::vector<ServerMessageAny>{})) {
                        if (std::holds_alternative<ServerMessage::Welcome>(message) && std::isinf(welcomed[i])) {
                            welcomed[i] = elapsed();
                        }
                    }
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return welcomed;
}

TEST(RoomFlood, AFloodOfHandshakesFromForgedAddressesLetsPlayersOnSlowLinesIn) {
    const auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    // Far more a second than the server's slots, so that every one is taken anew long before a slow line answers:
    // before, the oldest handshakes made way for the newest, and a player's was always among the oldest.
    ForgedHandshakes flood(server.Port(), 60'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<double> welcomed = WelcomedOverSlowLines(config, 4, 8.0);
    for (std::size_t i = 0; i < welcomed.size(); ++i) {
        RecordProperty(fmt::format("welcomed_after_s_{}", i), fmt::format("{:.2f}", welcomed[i]));
        EXPECT_LT(welcomed[i], 8.0) << "game " << i << " never got in";
    }
    EXPECT_TRUE(server.IsRunning());
}

TEST(RoomFlood, AGameThatAsksWithoutTheCookieIsRefusedAtOnceRatherThanLeftWaiting) {
    // As a game of a release before the cookies asks: the library's own connect, with nothing to answer the cookie.
    const auto server = RoomsProcess::Start();
    const EnetLibrary library;
    ENetHost* host = enet_host_create(nullptr, 1, RoomChannels, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(server.Port());
    ASSERT_NE(enet_host_connect(host, &address, RoomChannels, 0), nullptr);
    const auto started = Clock::now();
    bool connected = false;
    std::optional<std::optional<RoomEndReason>> endedFor;
    while (!endedFor && Clock::now() - started < std::chrono::seconds(5)) {
        ENetEvent event{};
        while (enet_host_service(host, &event, 10) > 0) {
            connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                endedFor = DisconnectReason(event.data);
            }
        }
    }
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    enet_host_destroy(host);
    EXPECT_FALSE(connected);
    ASSERT_TRUE(endedFor) << "still waiting after " << took << " s";
    EXPECT_EQ(*endedFor, RoomEndReason::ConnectionFailed);
    EXPECT_LT(took, 1.0);
}

TEST(HandshakeCookies, AreGoodForTheAddressAndPortTheyWereGivenToForTenToTwentySeconds) {
    const HandshakeCookies cookies;
    const HandshakeCookies otherServer;
    constexpr std::uint32_t Host = 0x0100007F;
    constexpr std::uint16_t Port = 40'000;
    const double given = 1'234.5;
    const std::uint32_t cookie = cookies.For(Host, Port, given);
    struct Case {
        const char* what;
        std::uint32_t host;
        std::uint16_t port;
        double at;
        bool admitted;
    };
    for (const Case& ask :
         {Case{"at once", Host, Port, given, true}, Case{"10 s on", Host, Port, given + 10.0, true},
          Case{"20 s on", Host, Port, given + 20.0, false}, Case{"from another port", Host, Port + 1, given, false},
          Case{"from another address", Host + (1u << 24), Port, given, false}}) {
        SCOPED_TRACE(ask.what);
        EXPECT_EQ(cookies.Admits(cookie, ask.host, ask.port, ask.at), ask.admitted);
    }
    EXPECT_FALSE(otherServer.Admits(cookie, Host, Port, given)) << "each server's key is its own";
    EXPECT_FALSE(cookies.Admits(0, Host, Port, given)) << "an ask without a cookie";
}

TEST(RoomFlood, APacketOverTheLimitDropsItsSenderAndNobodyElse) {
    const auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    Pinger bystander(config, "127.0.0.2");
    ASSERT_TRUE(bystander.Greet());
    // Over what one message may be, and over what the library would take at all.
    for (const std::size_t bytes : {std::size_t{600}, std::size_t{2} << 20}) {
        SCOPED_TRACE(bytes);
        Pinger sender(config);
        ASSERT_TRUE(sender.Greet());
        sender.Send(std::vector<std::uint8_t>(bytes, 0x5A));
        EXPECT_TRUE(sender.EndedWithin(3.0));
    }
    EXPECT_LT(bystander.LongestSilence(0.5), 0.25);
}

} // namespace
} // namespace tolvane
