#pragma once

#include "support/LoopbackRooms.h"
#include "support/RoomsProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tolvane {

/// A real `tolvane-rooms` process on a free loopback port, and the configuration that reaches it: key pieces and all.
struct ProcessRooms {
    RoomAuthValues Auth(const std::string& user) const { return LoopbackRooms::Auth(user, config.pieces); }

    RoomsProcess process = RoomsProcess::Start();
    RoomsConfig config = RoomsConfig::Load(process.ConfigPath());
};

/// A room server (`Rooms` holds its `config` and signs with `Auth`), and clients that the test drives frame by frame.
template <class Rooms>
class RoomTestOn : public testing::Test, protected Rooms {
protected:
    std::unique_ptr<RoomClient> Client() const { return std::make_unique<RoomClient>(this->config); }

    /// Updates the clients, a frame a millisecond, until the condition holds; false after 5 s of real time.
    static bool Pump(std::initializer_list<RoomClient*> running, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            for (RoomClient* client : running) {
                client->Update();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Lets the room run for that many of its ticks.
    static void PumpTicks(std::initializer_list<RoomClient*> running, int ticks) {
        RoomClient& first = **running.begin();
        const std::uint32_t until = first.Tick() + static_cast<std::uint32_t>(ticks);
        Pump(running, [&] { return first.Tick() >= until; });
    }

    /// Starts the client, running it and the others until the server has answered; "no answer" after 5 s.
    RoomStartResult Start(RoomClient& client, RoomStartArgs args, std::initializer_list<RoomClient*> others = {}) {
        return StartAmong(client, std::move(args), others);
    }

    /// That many new clients in a new room of that name: the first creates it, and each other joins it while the
    /// ones before it run. One that isn't let in fails the test fatally, so that a test goes on only with
    /// `ASSERT_FALSE(HasFatalFailure())`; it and the ones after it are made but stay out of the room.
    template <std::size_t Count>
    std::array<std::unique_ptr<RoomClient>, Count> InOneRoom(const std::string& room) {
        std::array<std::unique_ptr<RoomClient>, Count> clients;
        std::ranges::generate(clients, [this] { return Client(); });
        std::vector<RoomClient*> inside;
        for (const std::unique_ptr<RoomClient>& client : clients) {
            const RoomStartResult result = StartAmong(*client, inside.empty() ? Create(room) : Join(room), inside);
            if (!result.ok) {
                // FAIL() returns from where it stands, which must return nothing: it stands in a lambda of its own.
                [&] {
                    FAIL() << "client " << inside.size() + 1 << " is not let into " << room << ": reason "
                           << static_cast<int>(result.reason) << ", " << result.errorText;
                }();
                break;
            }
            inside.push_back(client.get());
        }
        return clients;
    }

    static RoomStartArgs Create(std::string name, RoomProperties properties = {{"pw", 0}}) {
        return {.mode = StartMode::Create, .roomName = std::move(name), .properties = std::move(properties)};
    }
    static RoomStartArgs Join(std::string name, std::string password = {}) {
        return {.mode = StartMode::Join, .roomName = std::move(name), .password = std::move(password)};
    }

    const RoomKeyPieces& pieces = this->config.pieces;
    int users = 0;

private:
    RoomStartResult StartAmong(RoomClient& client, RoomStartArgs args, std::span<RoomClient* const> others) {
        if (args.auth.userId.empty()) {
            args.auth = this->Auth(fmt::format("user{}", ++users));
        }
        const Task<RoomStartResult> task = client.StartAsync(std::move(args));
        std::vector<RoomClient*> all{&client};
        all.insert(all.end(), others.begin(), others.end());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            for (RoomClient* each : all) {
                each->Update();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsDone() ? task.Result() : RoomStartResult{.errorText = "no answer"};
    }
};

/// The server runs in the test's own process.
using RoomTest = RoomTestOn<LoopbackRooms>;

} // namespace tolvane
