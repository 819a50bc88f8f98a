#pragma once

#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"
#include "support/JourneyTest.h"
#include "support/LoopbackRooms.h"

#include <functional>

namespace tolvane {

/// The whole game against a room server of its own, and another player: a bare room client that the game's frames
/// keep alive, so that a test says what the other player does, word by word.
class RoomJourney : public JourneyTest, protected LoopbackRooms {
protected:
    RoomJourney() {
        options.roomsConfig = dataFolder.Path() / "rooms.config";
        config.Save(options.roomsConfig);
        options.realTime = true; // the server answers in real time
    }

    /// From the garage, through the lobby's quick join, until the player drives in the room's city.
    void QuickJoinIntoCity() {
        StartInGarage();
        game->Click("playButton");
        game->UntilView("ModeSelectScreen");
        game->Click("multiplayerButton");
        game->UntilView("MultiplayerLobbyScreen", 20.0);
        // The lobby covers its buttons while it connects, which a busy machine makes last longer than a second.
        ASSERT_TRUE(game->RunUntil(
            [] {
                const std::optional<CanvasQuery::Target> button = CanvasQuery::Find("quickJoinButton");
                return button && !button->isCovered;
            },
            20.0));
        game->Click("quickJoinButton");
        game->UntilView("GameplayScreen", 60.0);
    }

    /// The other player enters a room as the arguments say.
    RoomStartResult OtherStarts(RoomStartArgs args) {
        other = std::make_unique<RoomClient>(config);
        args.auth = Auth("other");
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

    std::unique_ptr<RoomClient> other;
};

} // namespace tolvane
