// What a signed-in player can make the UDP library keep or send by writing its protocol by hand, against a real
// tolvane-rooms process: the commands that the library would allocate for, or answer, beyond what a game ever needs.
#include "RoomPlayer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

/// The first fragments of messages whose other fragments never come, each claiming that many fragments and bytes.
std::vector<std::uint8_t> FragmentStarts(int channel, bool reliable, int first, int count, std::uint32_t total,
                                         std::uint32_t fragments) {
    std::vector<std::uint8_t> commands;
    for (int n = first; n < first + count; ++n) {
        ENetProtocolSendFragment command{};
        command.header.command = reliable
                                     ? static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) |
                                                               static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE))
                                     : static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT);
        command.header.channelID = static_cast<enet_uint8>(channel);
        command.header.reliableSequenceNumber = htons(static_cast<enet_uint16>(reliable ? n : 1));
        command.startSequenceNumber = htons(static_cast<enet_uint16>(n));
        command.dataLength = htons(1);
        command.fragmentCount = htonl(fragments);
        command.totalLength = htonl(total);
        AppendCommand(commands, command);
        commands.push_back(0);
    }
    return commands;
}

TEST(RoomQueues, AFragmentDropsItsSenderWhateverItClaimsBeforeTheLibraryKeepsAnything) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    struct Case {
        const char* name;
        bool reliable;
        std::uint32_t total;
        std::uint32_t fragments;
    };
    // The library takes the count for a bitmap of that many bits, 128 kB for the most, on the first fragment.
    const std::vector<Case> cases = {
        {"a small message in the most fragments", true, RoomLimits::MaxClientPacket,
         ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT},
        {"the same, unreliably", false, RoomLimits::MaxClientPacket, ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT},
        {"a small message in one fragment", true, 64, 1},
    };
    constexpr int PerCase = 6;
    std::vector<std::unique_ptr<Player>> attackers;
    for (std::size_t i = 0; i < cases.size() * PerCase; ++i) {
        attackers.push_back(std::make_unique<Player>(server, config, fmt::format("127.0.5.{}", 1 + i)));
        ASSERT_TRUE(attackers.back()->SignIn(fmt::format("fragments{}", i)));
    }
    const double before = server.ResidentMb();

    // 250 fragments on each channel from each, 50 to a datagram: within the commands that the library may hold.
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < attackers.size(); ++i) {
            Player& attacker = *attackers[i];
            const Case& each = cases[i / PerCase];
            if (attacker.ended) {
                continue;
            }
            const int next = attacker.Peer()->channels[ReliableChannel].outgoingReliableSequenceNumber + 1;
            attacker.SendRaw(
                FragmentStarts(ReliableChannel, each.reliable, next + round * 50, 50, each.total, each.fragments),
                true);
            attacker.SendRaw(
                FragmentStarts(StateChannel, each.reliable, 1 + round * 50, 50, each.total, each.fragments), true);
            attacker.Service();
        }
    }
    for (const auto& attacker : attackers) {
        attacker->Until(1.0, [&] { return attacker->ended; });
    }

    RecordProperty("before_mb", fmt::format("{:.1f}", before));
    RecordProperty("peak_mb", fmt::format("{:.1f}", server.PeakResidentMb()));
    for (std::size_t i = 0; i < attackers.size(); ++i) {
        EXPECT_EQ(attackers[i]->endedFor, RoomEndReason::ProtocolViolation) << cases[i / PerCase].name;
    }
#if !defined(__has_feature) || !__has_feature(address_sanitizer)
    // Kept, the bitmaps alone came to some 4 MB for each attacker of the first case.
    EXPECT_LT(server.PeakResidentMb() - before, 8.0) << "before: " << before << " MB";
#endif
}

/// Commands that each ask the library for an acknowledgement: its pings, or reliable sends of numbers long delivered.
std::vector<std::uint8_t> Answered(bool pings, int first, int count) {
    std::vector<std::uint8_t> commands;
    for (int n = first; n < first + count; ++n) {
        if (pings) {
            ENetProtocolPing command{};
            command.header.command = static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_PING) |
                                                             static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
            command.header.channelID = 0xFF;
            command.header.reliableSequenceNumber = htons(static_cast<enet_uint16>(n));
            AppendCommand(commands, command);
        } else {
            ENetProtocolSendReliable command{};
            command.header.command = static_cast<enet_uint8>(static_cast<int>(ENET_PROTOCOL_COMMAND_SEND_RELIABLE) |
                                                             static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
            command.header.channelID = ReliableChannel;
            command.header.reliableSequenceNumber = htons(1);
            AppendCommand(commands, command);
        }
    }
    return commands;
}

/// What the server sends a connection, as the connection's library sees it arrive.
struct Arrivals {
    inline static std::size_t bytes = 0;
    static int Count(ENetHost* host, ENetEvent*) {
        bytes += host->receivedDataLength;
        return 0;
    }
};

TEST(RoomQueues, CommandsThatAskForAnAnswerAreAnsweredAtAGamesPaceAtMost) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    Player honest(server, config, "127.0.5.100");
    ASSERT_TRUE(honest.SignIn("honest"));
    for (const bool pings : {true, false}) {
        SCOPED_TRACE(pings ? "pings" : "reliable sends delivered long ago");
        Player attacker(server, config, pings ? "127.0.5.101" : "127.0.5.102");
        ASSERT_TRUE(attacker.SignIn(pings ? "pinger" : "resender"));
        attacker.Until(0.3, [] { return false; });
        Arrivals::bytes = 0;
        attacker.Host()->intercept = Arrivals::Count;
        // A datagram of the library's size holds some 340 pings or 230 sends: each answered makes the server send
        // 8 bytes, and no more than 32 of them go in one datagram.
        const auto datagram = Answered(pings, 0, pings ? 340 : 230);
        std::size_t sent = 0;
        const auto started = Clock::now();
        for (int n = 0; Clock::now() - started < std::chrono::seconds(2); ++n) {
            attacker.SendRaw(datagram, true);
            sent += datagram.size();
            if (n % 8 == 0) {
                attacker.Service();
                honest.Service();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        attacker.Until(0.3, [] { return false; });
        attacker.Host()->intercept = nullptr;
        RecordProperty(pings ? "pings_sent_bytes" : "sends_sent_bytes", static_cast<int>(sent));
        RecordProperty(pings ? "pings_answered_bytes" : "sends_answered_bytes", static_cast<int>(Arrivals::bytes));
        // Answered in full, the server sent more than it was sent.
        EXPECT_LT(Arrivals::bytes, sent / 100) << sent << " bytes sent";
    }
    EXPECT_FALSE(honest.ended);
    honest.Say(ClientMessage::Start{.mode = StartMode::Create, .roomName = "Still"});
    EXPECT_TRUE(honest.Until(5.0, [&] { return honest.player != NoPlayer; })) << "the honest player is still served";
}

} // namespace
} // namespace tolvane
