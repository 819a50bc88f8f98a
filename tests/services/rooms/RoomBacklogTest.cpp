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

} // namespace
} // namespace tolvane
