// Players who stop acknowledging what the server sends them, against a real tolvane-rooms process: whatever the
// server owes them, it keeps only so much of.
#include "RoomSpeaker.h"
#include "support/RoomsProcess.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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

} // namespace
} // namespace tolvane
