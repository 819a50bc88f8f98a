#pragma once

#include "engine/core/Time.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"
#include "support/JourneyTest.h"

#include <chrono>
#include <functional>

namespace tolvane {

/// The whole game against a room server of its own, and another player: a bare room client that the game's frames
/// keep alive, so that a test says what the other player does, word by word.
class RoomJourney : public JourneyTest {
protected:
    RoomJourney() {
        config = RoomsConfig::Generate({});
        server = std::make_unique<RoomServer>(
            RoomServer::Settings{.region = {.code = "eu", .host = "127.0.0.1", .port = 0}, .pieces = config.pieces});
        server->Start();
        config.regions = {{.code = "eu", .host = "127.0.0.1", .port = server->Port()}};
        options.roomsConfig = dataFolder.Path() / "rooms.config";
        config.Save(options.roomsConfig);
        options.realTime = true; // the server answers in real time
    }

    /// The other player enters a room as the arguments say.
    RoomStartResult OtherStarts(RoomStartArgs args) {
        other = std::make_unique<RoomClient>(config);
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        args.auth = RoomAuth::Create(config.pieces, "other", now);
        const Task<RoomStartResult> entered = other->StartAsync(std::move(args));
        EXPECT_TRUE(RunWithOtherUntil([&] { return entered.IsDone(); }, 10.0));
        return entered.IsDone() ? entered.Result() : RoomStartResult{};
    }

    [[nodiscard]] bool RunWithOtherUntil(const std::function<bool()>& condition, double seconds) {
        return game->RunUntil(
            [&] {
                other->Update();
                return condition();
            },
            seconds);
    }

    void RunWithOther(double seconds) {
        const float until = Time::UnscaledNow() + static_cast<float>(seconds);
        ASSERT_TRUE(RunWithOtherUntil([&] { return Time::UnscaledNow() >= until; }, seconds + 1.0));
    }

    RoomsConfig config;
    std::unique_ptr<RoomServer> server;
    std::unique_ptr<RoomClient> other;
};

} // namespace tolvane
