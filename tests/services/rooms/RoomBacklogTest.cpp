// Players who stop acknowledging what the server sends them, against a real tolvane-rooms process: whatever the
// server owes them, it keeps only so much of.
#include "RoomPlayer.h"
#include "RoomSpeaker.h"
#include "support/RoomsProcess.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

/// Connections from one loopback address a batch of 8, within the rooms that one address may open.
std::string AddressOf(int connection) {
    const int address = connection / 8;
    return fmt::format("127.0.{}.{}", 1 + address / 200, 40 + address % 200);
}

TEST(RoomBacklog, LobbyWatchersWhoNeverAcknowledgeCostTheServerOnlyWhatItMayKeepForThem) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    const std::int64_t now = UnixSecondsNow();
    int connections = 0;
    int users = 0;
    const auto enter = [&](std::vector<std::unique_ptr<RoomSpeaker>>& into, int count) {
        std::vector<RoomSpeaker*> entering;
        for (int i = 0; i < count; ++i) {
            into.push_back(std::make_unique<RoomSpeaker>(AddressOf(connections++), server.Port()));
            entering.push_back(into.back().get());
        }
        EXPECT_TRUE(ServeSpeakers(entering, [&] {
            return std::ranges::all_of(entering, [](const RoomSpeaker* speaker) { return speaker->connected; });
        }));
        for (RoomSpeaker* speaker : entering) {
            speaker->Hello(config.pieces, fmt::format("user{}", ++users), now);
        }
        return entering;
    };
    // Rooms whose entries in the list are as large as a Start may make them.
    int rooms = 0;
    const auto openRooms = [&](std::vector<std::unique_ptr<RoomSpeaker>>& into, int count, char first) {
        for (RoomSpeaker* speaker : enter(into, count)) {
            RoomProperties properties;
            for (int p = 0; p < 5; ++p) {
                properties[fmt::format("k{}", p)] = std::string(60, 'v');
            }
            speaker->Say(ClientMessage::Start{.mode = StartMode::Create,
                                              .roomName = fmt::format("{}{:0>50}", first, ++rooms),
                                              .properties = properties});
        }
    };
    std::vector<std::unique_ptr<RoomSpeaker>> hosts;
    openRooms(hosts, 200, 'A');
    std::vector<std::unique_ptr<RoomSpeaker>> watchers;
    for (RoomSpeaker* watcher : enter(watchers, 90)) {
        watcher->Say(ClientMessage::WatchLobby{});
    }
    std::vector<RoomSpeaker*> all;
    for (const auto& speaker : watchers) {
        all.push_back(speaker.get());
    }
    ASSERT_TRUE(ServeSpeakers(all, [&] {
        return std::ranges::all_of(watchers, [](const auto& watcher) { return watcher->lists > 0; });
    })) << "every watcher has seen the lobby";
    const double before = server.ResidentMb();

    // From now on the watchers acknowledge nothing, while new rooms keep the list changing: a push of the 200 rooms
    // at the top of the list, some 90 kB, four times a second to each of them.
    const auto churnUntil = Clock::now() + std::chrono::seconds(6);
    while (Clock::now() < churnUntil) {
        openRooms(hosts, 5, 'Z');
        for (const auto& host : hosts) {
            host->Update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(server.IsRunning());
    // Without a bound, 6 s of pushes would be some 150 MB kept for the watchers until their lines time out; with it,
    // the 90 watchers x 256 KiB and what the library adds to that. Under the address sanitizer, which holds on to freed
    // memory for a while, resident memory says nothing of what is kept.
#if !defined(__has_feature) || !__has_feature(address_sanitizer)
    EXPECT_LT(server.PeakResidentMb() - before, 60.0) << "before: " << before << " MB";
#else
    (void)before;
#endif
}

TEST(RoomBacklog, APlayerWhoStopsAcknowledgingIsDroppedOnceItsRoomHasSaidItsShare) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    const std::int64_t now = UnixSecondsNow();
    std::vector<std::unique_ptr<RoomSpeaker>> speakers;
    std::vector<RoomSpeaker*> all;
    for (int i = 0; i < 16; ++i) {
        speakers.push_back(std::make_unique<RoomSpeaker>(AddressOf(i), config.regions.front().port));
        all.push_back(speakers.back().get());
    }
    ASSERT_TRUE(ServeSpeakers(all, [&] { return std::ranges::all_of(all, [](auto* s) { return s->connected; }); }));
    for (int i = 0; i < 16; ++i) {
        all[i]->Hello(config.pieces, fmt::format("user{}", i), now);
        all[i]->Say(ClientMessage::Start{.mode = StartMode::JoinOrCreate, .roomName = "Deaf"});
    }
    ASSERT_TRUE(ServeSpeakers(all, [&] { return std::ranges::all_of(all, [](auto* s) { return s->joined; }); }));

    // The first hears nothing from now on, and so acknowledges nothing; the others spawn and take back objects of
    // the most words at a little under the rate allowed, each of which the room is told reliably.
    const std::vector<RoomSpeaker*> talkers(all.begin() + 1, all.end());
    const auto started = Clock::now();
    std::uint32_t next = 0;
    const bool dropped = ServeSpeakers(
        talkers,
        [&] {
            const double since = std::chrono::duration<double>(Clock::now() - started).count();
            for (; next < since * 50.0; ++next) {
                for (RoomSpeaker* talker : talkers) {
                    const ObjectId object = (static_cast<ObjectId>(talker->player) << 16) | (1 + next % 16);
                    talker->Say(ClientMessage::Spawn{
                        {.object = object, .words = std::vector<std::uint32_t>(RoomLimits::MaxWords, next)}});
                    talker->Say(ClientMessage::Despawn{object});
                }
            }
            return std::ranges::all_of(talkers, [](const RoomSpeaker* talker) { return talker->left > 0; });
        },
        4.5);
    RecordProperty("dropped_after_s",
                   fmt::format("{:.2f}", std::chrono::duration<double>(Clock::now() - started).count()));
    // Some 130 kB a second for the deaf one: its 256 KiB are reached within 2 s or so, long before the library would
    // give up on it by itself (5 s at the least).
    EXPECT_TRUE(dropped) << "the deaf player is still in the room after "
                         << std::chrono::duration<double>(Clock::now() - started).count() << " s";
    EXPECT_TRUE(std::ranges::none_of(talkers, [](const RoomSpeaker* talker) { return talker->dropped; }));
}

/// A signed-in peer that acknowledges one command of the server's a second and reads nothing at all. Any
/// acknowledgement tells the server's library that the line is alive, so it never gives up on the peer, and keeps
/// everything else that it sent, resending it ever less often. Only a disconnect is let through, to be heard.
class Forgetful {
public:
    explicit Forgetful(Player& player) : _player(player) {
        // Its own library hears no answer to anything either, and must neither give up first nor, having measured
        // a round trip that wavered while it signed in on a busy machine, hold back some of the pings it is given.
        enet_peer_timeout(player.Peer(), 1 << 16, 120'000, 120'000);
        enet_peer_throttle_configure(player.Peer(), ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        player.Peer()->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
        players[player.Host()] = this;
        player.Host()->intercept = Screen;
    }
    ~Forgetful() {
        _player.Host()->intercept = nullptr;
        players.erase(_player.Host());
    }
    Forgetful(const Forgetful&) = delete;
    Forgetful& operator=(const Forgetful&) = delete;

    /// The reliable commands that the server has sent since, by their numbers: resends count once.
    int Sent() const { return _newest - _first; }

private:
    static int Screen(ENetHost* host, ENetEvent*) {
        const std::uint8_t* data = host->receivedData;
        const std::size_t length = host->receivedDataLength;
        if (length < sizeof(ENetProtocolHeader)) {
            return 1;
        }
        enet_uint16 word = 0;
        std::memcpy(&word, data, sizeof word);
        const bool timed = (ntohs(word) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0;
        Forgetful& self = *players.at(host);
        const auto now = Clock::now();
        for (std::size_t at = timed ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
             at + sizeof(ENetProtocolCommandHeader) <= length;) {
            ENetProtocolCommandHeader header{};
            std::memcpy(&header, data + at, sizeof header);
            const std::size_t size = enet_protocol_command_size(header.command);
            const auto number = header.command & ENET_PROTOCOL_COMMAND_MASK;
            if (size == 0 || at + size > length) {
                break;
            }
            if (number == ENET_PROTOCOL_COMMAND_DISCONNECT) {
                return 0;
            }
            std::size_t carried = 0;
            if (number == ENET_PROTOCOL_COMMAND_SEND_RELIABLE || number == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED) {
                const std::size_t field = number == ENET_PROTOCOL_COMMAND_SEND_RELIABLE
                                              ? offsetof(ENetProtocolSendReliable, dataLength)
                                              : offsetof(ENetProtocolSendUnsequenced, dataLength);
                enet_uint16 dataLength = 0;
                std::memcpy(&dataLength, data + at + field, sizeof dataLength);
                carried = ntohs(dataLength);
            }
            if (number == ENET_PROTOCOL_COMMAND_SEND_RELIABLE && header.channelID == ReliableChannel) {
                const int sequence = ntohs(header.reliableSequenceNumber);
                self._first = self._first < 0 ? sequence - 1 : self._first;
                self._newest = std::max(self._newest, sequence);
                if (timed && now - self._lastAcknowledged >= std::chrono::seconds(1)) {
                    self._lastAcknowledged = now;
                    ENetProtocolAcknowledge acknowledge{};
                    acknowledge.header.command = ENET_PROTOCOL_COMMAND_ACKNOWLEDGE;
                    acknowledge.header.channelID = header.channelID;
                    acknowledge.receivedReliableSequenceNumber = header.reliableSequenceNumber;
                    std::memcpy(&acknowledge.receivedSentTime, data + sizeof word, sizeof acknowledge.receivedSentTime);
                    std::vector<std::uint8_t> commands;
                    AppendCommand(commands, acknowledge);
                    self._player.SendRaw(commands);
                }
            }
            at += size + carried;
        }
        return 1;
    }

    inline static std::unordered_map<const ENetHost*, Forgetful*> players;
    Player& _player;
    Clock::time_point _lastAcknowledged = Clock::now();
    int _first = -1;
    int _newest = -1;
};

TEST(RoomBacklog, PlayersWhoAcknowledgeOnlyNowAndThenAreDroppedOnceTheServerHoldsTheirShareOfSmallAnswers) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    Player honest(server, config, "127.0.6.200");
    ASSERT_TRUE(honest.SignIn("honest"));
    constexpr int Attackers = 16;
    std::vector<std::unique_ptr<Player>> attackers;
    std::vector<std::unique_ptr<Forgetful>> forgetting;
    for (int i = 0; i < Attackers; ++i) {
        attackers.push_back(std::make_unique<Player>(server, config, fmt::format("127.0.6.{}", 1 + i)));
        ASSERT_TRUE(attackers.back()->SignIn(fmt::format("forgetful{}", i)));
        forgetting.push_back(std::make_unique<Forgetful>(*attackers.back()));
    }
    const double before = server.ResidentMb();

    // Each pings at a game's pace, unsequenced, the next once the last is answered: a pong of a dozen bytes, sent
    // reliably in a packet of its own, which the library keeps until it is acknowledged.
    constexpr int Answers = 1000;
    std::vector<int> asked(Attackers, 0);
    std::vector<Clock::time_point> askedAt(Attackers, Clock::now());
    int honestPings = 0;
    const auto started = Clock::now();
    auto honestAskedAt = started;
    const auto done = [&] {
        for (int i = 0; i < Attackers; ++i) {
            if (!attackers[i]->ended && forgetting[i]->Sent() < Answers) {
                return false;
            }
        }
        return true;
    };
    while (!done() && Clock::now() - started < std::chrono::seconds(30)) {
        const auto now = Clock::now();
        for (int i = 0; i < Attackers; ++i) {
            Player& attacker = *attackers[i];
            attacker.Service();
            const bool answered = forgetting[i]->Sent() >= asked[i];
            if (!attacker.ended && now - askedAt[i] >= std::chrono::milliseconds(answered ? 10 : 100)) {
                attacker.Say(ClientMessage::Ping{static_cast<std::uint32_t>(++asked[i])}, false);
                askedAt[i] = now;
            }
        }
        if (now - honestAskedAt >= std::chrono::milliseconds(50)) {
            honest.Say(ClientMessage::Ping{static_cast<std::uint32_t>(++honestPings)});
            honestAskedAt = now;
        }
        honest.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    honest.Until(1.0, [&] { return honest.pongs == honestPings; });

    RecordProperty("seconds", fmt::format("{:.1f}", std::chrono::duration<double>(Clock::now() - started).count()));
    RecordProperty("growth_mb", fmt::format("{:.1f}", server.PeakResidentMb() - before));
    for (int i = 0; i < Attackers; ++i) {
        // A game on a line of 300 ms holds a few dozen; the server keeps five hundred at the most.
        EXPECT_EQ(attackers[i]->endedFor, RoomEndReason::ConnectionTimeout)
            << "after " << forgetting[i]->Sent() << " answers kept for it";
        EXPECT_LT(forgetting[i]->Sent(), Answers);
    }
    EXPECT_FALSE(honest.ended);
    EXPECT_EQ(honest.pongs, honestPings);
}

} // namespace
} // namespace tolvane
