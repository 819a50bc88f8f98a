// What the UDP library does with signed-in players' datagrams, against a real tolvane-rooms process: states travel as
// datagrams that each read alone, and what a peer makes the library hold for it is bounded in count as well as bytes.
#include "RoomPlayer.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomServer.h"
#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"
#include "services/rooms/UsedSignatures.h"
#include "support/LoopbackLink.h"
#include "support/RoomsProcess.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

/// What a player's library receives on the state channel, looked at datagram by datagram before the library acts.
struct StateChannelWatch {
    int whole = 0;    // unsequenced commands: a datagram's worth each, readable alone
    int reliable = 0; // reliable commands or fragments of any kind: a packet that waits for others
    inline static StateChannelWatch* watching = nullptr;

    static int Look(ENetHost* host, ENetEvent*) {
        const std::uint8_t* data = host->receivedData;
        const std::size_t length = host->receivedDataLength;
        enet_uint16 word = 0;
        std::memcpy(&word, data, sizeof word);
        std::size_t at =
            (ntohs(word) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
        while (at + sizeof(ENetProtocolCommandHeader) <= length) {
            const std::uint8_t number = data[at] & ENET_PROTOCOL_COMMAND_MASK;
            const std::size_t size = number < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(data[at]) : 0;
            if (size == 0 || at + size > length) {
                break;
            }
            const bool stateChannel = data[at + 1] == StateChannel;
            enet_uint16 carried = 0;
            switch (number) {
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                std::memcpy(&carried, data + at + offsetof(ENetProtocolSendUnsequenced, dataLength), sizeof carried);
                watching->whole += stateChannel ? 1 : 0;
                break;
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                std::memcpy(&carried, data + at + offsetof(ENetProtocolSendReliable, dataLength), sizeof carried);
                watching->reliable += stateChannel ? 1 : 0;
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                std::memcpy(&carried, data + at + offsetof(ENetProtocolSendUnreliable, dataLength), sizeof carried);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                std::memcpy(&carried, data + at + offsetof(ENetProtocolSendFragment, dataLength), sizeof carried);
                watching->reliable += stateChannel ? 1 : 0;
                break;
            default:
                break;
            }
            at += size + ntohs(carried);
        }
        return 0;
    }
};

TEST(RoomWireCut, PiecesHoldWholeMessagesInOrderEachWithinTheLimit) {
    std::vector<std::uint8_t> bundle;
    std::vector<ServerMessageAny> sent;
    for (int i = 0; i < 40; ++i) {
        // Of 1 to 32 words, some 20 to 150 bytes each; one of them a room list far beyond any piece.
        ObjectState state{.object = static_cast<ObjectId>(i), .words = std::vector<std::uint32_t>(1 + i % 32, 7)};
        sent.emplace_back(i == 20 ? ServerMessageAny{ServerMessage::RoomList{
                                        .rooms = std::vector<RoomEntry>(40, RoomEntry{.name = std::string(40, 'r')})}}
                                  : ServerMessageAny{ServerMessage::State{state}});
        RoomWire::Append(bundle, sent.back());
    }
    for (const std::size_t limit : {std::size_t{160}, std::size_t{548}, std::size_t{1372}}) {
        std::vector<std::span<const std::uint8_t>> pieces;
        EXPECT_EQ(RoomWire::Cut(bundle, limit, pieces), 1u) << "the list alone is left out";
        std::vector<ServerMessageAny> received;
        for (const std::span<const std::uint8_t> piece : pieces) {
            EXPECT_LE(piece.size(), limit);
            const auto messages = RoomWire::DecodeServer(piece);
            ASSERT_TRUE(messages) << "each piece reads alone";
            received.insert(received.end(), messages->begin(), messages->end());
        }
        std::vector<ServerMessageAny> expected = sent;
        expected.erase(expected.begin() + 20);
        EXPECT_EQ(received, expected) << "limit " << limit;
    }
}

// A room whose one sender moves 32 objects of 32 words at once, a state of every one: some 5 kB of states
// reach the other player within one flush, several datagrams' worth whatever size of datagram its line agreed on.
class RoomStates : public testing::TestWithParam<std::uint32_t> {};

TEST_P(RoomStates, ReachAPlayerAsDatagramsThatEachReadAloneWhateverTheirSize) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    Player sender(server, config, "127.0.0.60");
    Player receiver(server, config, "127.0.0.61", GetParam());
    ASSERT_TRUE(sender.SignIn("sender"));
    ASSERT_TRUE(receiver.SignIn("receiver"));
    sender.Say(ClientMessage::Start{.mode = StartMode::Create, .roomName = "Crowded"});
    ASSERT_TRUE(sender.Until(5.0, [&] { return sender.player != NoPlayer; }));
    receiver.Say(ClientMessage::Start{.mode = StartMode::Join, .roomName = "Crowded"});
    ASSERT_TRUE(receiver.Until(5.0, [&] { return receiver.player != NoPlayer; }));
    constexpr int Objects = RoomLimits::MaxObjectsPerPlayer;
    const auto objectId = [&](int i) { return (static_cast<ObjectId>(sender.player) << 16) | (i + 1); };
    for (int i = 0; i < Objects; ++i) {
        sender.Say(ClientMessage::Spawn{{.object = objectId(i),
                                         .templateKey = 7,
                                         .authority = sender.player,
                                         .words = std::vector<std::uint32_t>(RoomLimits::MaxWords, 0)}});
    }

    // Both keep acknowledging as a game does, or the library would take the silence for a line in trouble and send
    // fewer unreliable packets.
    ASSERT_TRUE(receiver.Until(5.0, [&] {
        sender.Service();
        return receiver.spawned == Objects;
    }));

    StateChannelWatch watch;
    StateChannelWatch::watching = &watch;
    receiver.Host()->intercept = StateChannelWatch::Look;
    // Within the server's message rate, and within what it relays of one player's states: 32 states every second.
    constexpr std::uint32_t Rounds = 4;
    for (std::uint32_t round = 1; round <= Rounds; ++round) {
        for (int i = 0; i < Objects; ++i) {
            sender.Say(ClientMessage::State{{.object = objectId(i),
                                             .tick = 0,
                                             .pose = Pose{},
                                             .words = std::vector<std::uint32_t>(RoomLimits::MaxWords, round)}},
                       false);
            receiver.Service();
        }
        const auto next = Clock::now() + std::chrono::milliseconds(1000);
        receiver.Until(1.0, [&] {
            sender.Service();
            return Clock::now() >= next;
        });
    }
    receiver.Until(0.3, [] { return false; });
    receiver.Host()->intercept = nullptr;

    RecordProperty("mtu", static_cast<int>(receiver.Peer()->mtu));
    RecordProperty("whole", watch.whole);
    RecordProperty("reliable", watch.reliable);
    RecordProperty("states", receiver.states);
    EXPECT_FALSE(receiver.ended);
    EXPECT_FALSE(sender.ended) << "for " << static_cast<int>(sender.endedFor.value_or(RoomEndReason::Normal));
    EXPECT_EQ(watch.reliable, 0) << "states that travelled reliably or in fragments";
    EXPECT_GT(watch.whole, Rounds * 2) << "each round's states came in several datagrams";
    EXPECT_GT(receiver.states, Rounds * Objects / 2) << "most states arrived";
    EXPECT_EQ(receiver.unreadable, 0);
}

// The library's own size, and the smallest that a connection may ask for.
INSTANTIATE_TEST_SUITE_P(Datagrams, RoomStates,
                         testing::Values(std::uint32_t{ENET_HOST_DEFAULT_MTU},
                                         std::uint32_t{ENET_PROTOCOL_MINIMUM_MTU}));

/// Zero-byte commands of the library's protocol that it would hold for ever: reliable ones behind a sequence number
/// that never comes, on both channels, and unreliable ones that wait for a reliable number yet to come. A datagram's
/// worth at a time, from `first` on.
std::vector<std::uint8_t> Undeliverable(int channel, int kind, int first, int count) {
    std::vector<std::uint8_t> commands;
    for (int n = first; n < first + count; ++n) {
        if (kind == 0) {
            ENetProtocolSendReliable command{};
            command.header.command = static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_SEND_RELIABLE) |
                                                             static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
            command.header.channelID = static_cast<enet_uint8>(channel);
            command.header.reliableSequenceNumber = htons(static_cast<enet_uint16>(n));
            AppendCommand(commands, command);
        } else {
            ENetProtocolSendUnreliable command{};
            command.header.command = ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE;
            command.header.channelID = static_cast<enet_uint8>(channel);
            command.header.reliableSequenceNumber = htons(5000);
            command.unreliableSequenceNumber = htons(static_cast<enet_uint16>(n));
            AppendCommand(commands, command);
        }
    }
    return commands;
}

TEST(RoomTransport, CommandsThatCanNeverBeDeliveredDropTheirSenderBeforeTheyCostTheServerMemory) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    constexpr int Attackers = 30;
    std::vector<std::unique_ptr<Player>> attackers;
    for (int i = 0; i < Attackers; ++i) {
        attackers.push_back(std::make_unique<Player>(server, config, fmt::format("127.0.0.{}", 70 + i)));
        ASSERT_TRUE(attackers.back()->SignIn(fmt::format("attacker{}", i)));
    }
    Player honest(server, config, "127.0.0.120");
    ASSERT_TRUE(honest.SignIn("honest"));
    const double before = server.ResidentMb();

    // Some 3 s of it: per attacker 28,000 reliable commands on each channel behind a number skipped, and 28,000
    // unreliable ones behind a reliable number to come, some 220 to a datagram.
    constexpr int PerDatagram = 220;
    constexpr int Each = 28'000;
    const auto started = Clock::now();
    for (int first = 0; first < Each; first += PerDatagram) {
        for (const auto& attacker : attackers) {
            if (attacker->ended) {
                continue;
            }
            const int skipped = attacker->Peer()->channels[ReliableChannel].outgoingReliableSequenceNumber + 2;
            attacker->SendRaw(Undeliverable(ReliableChannel, 0, skipped + first, PerDatagram));
            attacker->SendRaw(Undeliverable(StateChannel, 0, 2 + first, PerDatagram));
            attacker->SendRaw(Undeliverable(StateChannel, 1, 1 + first, PerDatagram));
            attacker->Service();
        }
        std::this_thread::sleep_until(started + std::chrono::milliseconds(3000 * (first + PerDatagram) / Each));
    }
    for (const auto& attacker : attackers) {
        attacker->Until(2.0, [&] { return attacker->ended; });
    }

    RecordProperty("peak_mb", fmt::format("{:.1f}", server.PeakResidentMb()));
    RecordProperty("before_mb", fmt::format("{:.1f}", before));
    for (const auto& attacker : attackers) {
        EXPECT_TRUE(attacker->ended && attacker->endedFor == RoomEndReason::ProtocolViolation)
            << "an attacker that the server kept";
    }
    EXPECT_TRUE(honest.Until(1.0, [&] { return false; }) || !honest.ended) << "the honest player stays";
#if !defined(__has_feature) || !__has_feature(address_sanitizer)
    // Without a bound on the count, each attacker had the library hold some 84,000 commands, 15 to 20 MB.
    EXPECT_LT(server.PeakResidentMb(), 128.0) << "before: " << before << " MB";
    EXPECT_LT(server.PeakResidentMb() - before, 40.0) << "before: " << before << " MB";
#else
    (void)before;
#endif
}

// What a writer sends unreliably beyond its pace is left unread at the server's look at each datagram, before the
// library keeps any of it: counted by a server in the test's own process. A game's pace loses nothing.
TEST(RoomTransport, StatesBeyondAWritersPaceAreLeftUnreadBeforeTheLibraryKeepsThem) {
    RoomsConfig config = RoomsConfig::Generate({});
    RoomServer server({.region = {.code = "eu", .host = "127.0.0.1", .port = 0}, .pieces = config.pieces});
    server.Start();
    config.regions = {{.code = "eu", .host = "127.0.0.1", .port = server.Port()}};
    struct Case {
        const char* name;
        double perSecond;
        int words;
        bool shed; // whether anything is left unread
    };
    int shedBefore = 0;
    int index = 0;
    for (const Case& each : {Case{"a game on foot", 55.0, 8, false},
                             Case{"whole states as fast as allowed", RoomLimits::MessagesPerSecond, 32, true}}) {
        SCOPED_TRACE(each.name);
        Player writer(server.Port(), config, "127.0.0.64");
        ASSERT_TRUE(writer.SignIn(fmt::format("writer{}", ++index)));
        writer.Say(ClientMessage::Start{.mode = StartMode::Create, .roomName = fmt::format("Paced#{}", index)});
        ASSERT_TRUE(writer.Until(5.0, [&] { return writer.player != NoPlayer; }));
        const ObjectId object = (static_cast<ObjectId>(writer.player) << 16) | 1;
        writer.Say(ClientMessage::Spawn{{.object = object, .words = std::vector<std::uint32_t>(RoomLimits::MaxWords)}});
        constexpr double Seconds = 1.5;
        const int sent = static_cast<int>(each.perSecond * Seconds);
        const auto started = Clock::now();
        for (int i = 0; i < sent; ++i) {
            writer.Until(1.0,
                         [&] { return Clock::now() >= started + std::chrono::duration<double>(i / each.perSecond); });
            writer.Say(
                ClientMessage::State{{.object = object,
                                      .tick = 0,
                                      .pose = Pose{},
                                      .words = std::vector<std::uint32_t>(static_cast<std::size_t>(each.words))}},
                false);
        }
        writer.Until(0.2, [] { return false; });
        const int shed = server.GetStats().shed - shedBefore;
        shedBefore += shed;
        EXPECT_FALSE(writer.ended);
        if (!each.shed) {
            EXPECT_EQ(shed, 0);
            continue;
        }
        // What the bytes a second allow, and the burst, are read; some two thirds of the rest are not.
        const double bytes = static_cast<double>(
            RoomWire::Encode(ClientMessage::State{{.words = std::vector<std::uint32_t>(32)}}).size());
        const double read =
            (RoomLimits::RelayedStateBytesBurst + RoomLimits::RelayedStateBytesPerSecond * Seconds) / bytes;
        EXPECT_GE(shed, (sent - read) * 0.8) << sent << " sent";
        EXPECT_LE(shed, sent - read * 0.8) << sent << " sent";
    }
}

TEST(RoomSignIn, AStampFarAheadIsRefusedAndOneALittleAheadHoldsTheIdNoLongerThanANowOne) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    Player early(server, config, "127.0.0.62");
    EXPECT_FALSE(early.SignIn("early", RoomAuth::AheadSeconds + 30));
    EXPECT_EQ(early.refused, RoomEndReason::AuthenticationFailed);

    // A squatter signs as frank with a stamp just within what the clock may be ahead, and falls silent; frank's own
    // game, stamping now, comes in once the squatter has been silent as long as a player whose line died.
    Player squatter(server, config, "127.0.0.63");
    ASSERT_TRUE(squatter.SignIn("frank", RoomAuth::AheadSeconds - 1));
    squatter.Until(3.5, [] { return false; });
    Player frank(server, config, "127.0.0.64");
    EXPECT_TRUE(frank.SignIn("frank")) << "refused for "
                                       << static_cast<int>(frank.refused.value_or(RoomEndReason::Normal));
    EXPECT_TRUE(squatter.Until(2.0, [&] { return squatter.ended; })) << "the squatter has made room";
}

TEST(RoomSignIn, TheRecordOfUsedSignaturesIsBoundedAndWhatItForgotIsNeverTakenAgain) {
    UsedSignatures used(RoomAuth::WindowSeconds, 1000);
    const RoomKeyPieces pieces = RoomsConfig::Generate({}).pieces;
    const std::int64_t now = 1'700'000'000;
    const auto hmac = [&](int user, std::int64_t stamp) {
        return RoomAuth::Sign(pieces, fmt::format("user{}", user), std::to_string(stamp));
    };
    // 3,000 Hellos over 30 s, a hundred a second.
    for (int i = 0; i < 3000; ++i) {
        const std::int64_t stamp = now + i / 100;
        ASSERT_TRUE(used.MayUse(hmac(i, stamp), stamp));
        used.Use(hmac(i, stamp), stamp, stamp);
        ASSERT_FALSE(used.MayUse(hmac(i, stamp), stamp)) << "a copy";
    }
    EXPECT_EQ(used.Count(), 1000u);
    EXPECT_FALSE(used.MayUse(hmac(5, now), now)) << "forgotten, but stamped before the oldest kept";
    EXPECT_FALSE(used.MayUse(hmac(9999, now + 19), now + 19)) << "a fresh one as old as the oldest forgotten";
    EXPECT_TRUE(used.MayUse(hmac(9999, now + 30), now + 30)) << "a fresh one of now";
    // Once the window has passed, what is left goes by itself.
    used.Use(hmac(10'000, now + 400), now + 400, now + 400);
    EXPECT_EQ(used.Count(), 1u);
}

} // namespace
} // namespace tolvane
