// Players who stop acknowledging what the server sends them, against a real tolvane-rooms process: whatever the
// server owes them, it keeps only so much of.
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomWire.h"
#include "services/rooms/RoomsConfig.h"
#include "support/LoopbackLink.h"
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

/// One connection from a loopback address of its own choice that says what it is told, reliably and in order.
class Speaker {
public:
    Speaker(const std::string& from, int port) : _link(port, from) {}

    void Say(const ClientMessageAny& message) {
        const std::vector<std::uint8_t> bytes = RoomWire::Encode(message);
        enet_peer_send(_peer, ReliableChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(_host);
    }

    /// Runs the library once: acknowledges what came, and counts the room lists among it.
    void Update() {
        ENetEvent event{};
        while (enet_host_service(_host, &event, 0) > 0) {
            connected = connected || event.type == ENET_EVENT_TYPE_CONNECT;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                for (const ServerMessageAny& message :
                     RoomWire::DecodeServer({event.packet->data, event.packet->dataLength})
                         .value_or(std::vector<ServerMessageAny>{})) {
                    lists += std::holds_alternative<ServerMessage::RoomList>(message) ? 1 : 0;
                }
                enet_packet_destroy(event.packet);
            }
        }
    }

    bool connected = false;
    int lists = 0;

private:
    LoopbackLink _link;
    ENetHost* _host = _link.Host();
    ENetPeer* _peer = _link.Peer();
};

/// Connections from one loopback address a batch of 30, within what one address may hold.
std::string AddressOf(int connection) {
    return fmt::format("127.0.0.{}", 40 + connection / 30);
}

/// Runs every speaker's library until the condition holds, for up to 10 s.
bool Serve(const std::vector<Speaker*>& speakers, const std::function<bool()>& done) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < until) {
        for (Speaker* speaker : speakers) {
            speaker->Update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(RoomBacklog, LobbyWatchersWhoNeverAcknowledgeCostTheServerOnlyWhatItMayKeepForThem) {
    auto server = RoomsProcess::Start();
    const RoomsConfig config = RoomsConfig::Load(server.ConfigPath());
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    int connections = 0;
    int users = 0;
    const auto enter = [&](std::vector<std::unique_ptr<Speaker>>& into, int count) {
        std::vector<Speaker*> entering;
        for (int i = 0; i < count; ++i) {
            into.push_back(std::make_unique<Speaker>(AddressOf(connections++), server.Port()));
            entering.push_back(into.back().get());
        }
        EXPECT_TRUE(Serve(entering, [&] {
            return std::ranges::all_of(entering, [](const Speaker* speaker) { return speaker->connected; });
        }));
        for (Speaker* speaker : entering) {
            const RoomAuthValues auth = RoomAuth::Create(config.pieces, fmt::format("user{}", ++users), now);
            speaker->Say(ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")});
        }
        return entering;
    };
    // Rooms whose entries in the list are as large as a Start may make them.
    int rooms = 0;
    const auto openRooms = [&](std::vector<std::unique_ptr<Speaker>>& into, int count, char first) {
        for (Speaker* speaker : enter(into, count)) {
            RoomProperties properties;
            for (int p = 0; p < 5; ++p) {
                properties[fmt::format("k{}", p)] = std::string(60, 'v');
            }
            speaker->Say(ClientMessage::Start{.mode = StartMode::Create,
                                              .roomName = fmt::format("{}{:0>50}", first, ++rooms),
                                              .properties = properties});
        }
    };
    std::vector<std::unique_ptr<Speaker>> hosts;
    openRooms(hosts, 200, 'A');
    std::vector<std::unique_ptr<Speaker>> watchers;
    for (Speaker* watcher : enter(watchers, 90)) {
        watcher->Say(ClientMessage::WatchLobby{});
    }
    std::vector<Speaker*> all;
    for (const auto& speaker : watchers) {
        all.push_back(speaker.get());
    }
    ASSERT_TRUE(Serve(all, [&] {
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
