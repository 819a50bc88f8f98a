// A room server whose port is held by several sockets, each served on a thread of its own.
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tolvane {
namespace {

RoomServer::Settings OnLoopback(const RoomsConfig& config, int port, int sockets) {
    return {.region = {.code = "eu", .host = "127.0.0.1", .port = port}, .pieces = config.pieces, .sockets = sockets};
}

TEST(RoomSockets, PlayersServedOnDifferentSocketsShareOneRoom) {
    // Twelve players over four sockets: that all twelve land on one is a chance of 4 in 4^12.
    RoomsConfig config = RoomsConfig::Generate({});
    RoomServer server(OnLoopback(config, 0, 4));
    ASSERT_EQ(server.Sockets(), 4);
    server.Start();
    config.regions = {{.code = "eu", .host = "127.0.0.1", .port = server.Port()}};

    constexpr int Players = 12;
    std::vector<std::unique_ptr<RoomClient>> clients;
    std::vector<Task<RoomStartResult>> starts;
    for (int i = 0; i < Players; ++i) {
        clients.push_back(std::make_unique<RoomClient>(config));
        starts.push_back(
            clients.back()->StartAsync({.mode = StartMode::JoinOrCreate,
                                        .roomName = "Shared#0001",
                                        .auth = RoomAuth::CreateNow(config.pieces, fmt::format("p{}", i))}));
    }
    const auto pump = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            for (const auto& client : clients) {
                client->Update();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return std::ranges::all_of(starts, [](const auto& start) { return start.IsDone(); }); }));
    for (const auto& start : starts) {
        ASSERT_TRUE(start.Result().ok) << start.Result().errorText;
    }

    std::vector<ObjectId> cars;
    for (int i = 0; i < Players; ++i) {
        RoomObject& car = clients[i]->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
        car.SetWord(6, 1000u + static_cast<std::uint32_t>(i));
        cars.push_back(car.Id());
    }
    // Every player sees every other player's car with what its holder wrote, whichever socket each came in on.
    EXPECT_TRUE(pump([&] {
        for (int seer = 0; seer < Players; ++seer) {
            for (int i = 0; i < Players; ++i) {
                const RoomObject* car = clients[seer]->FindObject(cars[i]);
                if (!car || car->Word(6) != 1000u + static_cast<std::uint32_t>(i)) {
                    return false;
                }
            }
        }
        return true;
    }));
    EXPECT_EQ(server.GetStats().peers, Players);
    EXPECT_EQ(server.GetStats().rooms, 1);

    // One leaves: on every socket the others hear of it, and its car is nobody's.
    const PlayerId leaving = clients.back()->LocalPlayer();
    clients.back()->Shutdown();
    clients.pop_back();
    EXPECT_TRUE(pump([&] {
        return std::ranges::all_of(clients, [&](const auto& client) {
            const RoomObject* car = client->FindObject(cars.back());
            return car && car->StateAuthority() == NoPlayer &&
                   std::ranges::none_of(client->ActivePlayers(),
                                        [&](const RoomPlayer& player) { return player.id == leaving; });
        });
    }));
}

TEST(RoomSockets, APortThatAnythingHoldsIsRefusedHoweverManySocketsAsk) {
    const RoomsConfig config = RoomsConfig::Generate({});
    RoomServer first(OnLoopback(config, 0, 2));
    for (const int sockets : {1, 2, 4}) {
        EXPECT_THROW(RoomServer(OnLoopback(config, first.Port(), sockets)), std::runtime_error)
            << "a second server on a port that one holds would take half of its players";
    }

    const int plain = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof at;
    ASSERT_EQ(::bind(plain, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::getsockname(plain, reinterpret_cast<sockaddr*>(&at), &length), 0);
    EXPECT_THROW(RoomServer(OnLoopback(config, ntohs(at.sin_port), 3)), std::runtime_error);
    ::close(plain);
}

} // namespace
} // namespace tolvane
