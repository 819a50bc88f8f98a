#include "engine/core/Time.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "services/rooms/RoomServer.h"
#include "support/JourneyTest.h"

#include <chrono>

namespace tolvane {
namespace {

/// The lobby as a player meets it, through pointers and keys: a locked room of another player listed with its name as
/// typed, a wrong password refused, the right one let in, and Home out of the room's pause screen.
class MultiplayerLobbyJourney : public JourneyTest {
protected:
    MultiplayerLobbyJourney() {
        config = RoomsConfig::Generate({});
        server = std::make_unique<RoomServer>(
            RoomServer::Settings{.region = {.code = "eu", .host = "127.0.0.1", .port = 0}, .pieces = config.pieces});
        server->Start();
        config.regions = {{.code = "eu", .host = "127.0.0.1", .port = server->Port()}};
        options.roomsConfig = dataFolder.Path() / "rooms.config";
        config.Save(options.roomsConfig);
        options.realTime = true; // the server answers in real time
    }

    /// Another player's room, kept alive by its own frames.
    void OpenOthersRoom() {
        other = std::make_unique<RoomClient>(config);
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const Task<RoomStartResult> entered =
            other->StartAsync({.mode = StartMode::Create,
                               .roomName = "Night#1A2B",
                               .properties = {{"n", std::string("<b>Night</b>")},
                                              {"pw", 1},
                                              {"pwh", NetworkDataCodec::HashPassword("abc")}},
                               .password = "abc",
                               .auth = RoomAuth::Create(config.pieces, "host", now)});
        ASSERT_TRUE(game->RunUntil(
            [&] {
                other->Update();
                return entered.IsDone();
            },
            10.0));
        ASSERT_TRUE(entered.Result().ok);
    }

    void RunWithOther(double seconds) {
        const float until = Time::UnscaledNow() + static_cast<float>(seconds);
        ASSERT_TRUE(game->RunUntil(
            [&] {
                other->Update();
                return Time::UnscaledNow() >= until;
            },
            seconds + 1.0));
    }

    RoomsConfig config;
    std::unique_ptr<RoomServer> server;
    std::unique_ptr<RoomClient> other;
};

TEST_F(MultiplayerLobbyJourney, ALockedRoomTakesOnlyItsPassword) {
    StartInGarage();
    OpenOthersRoom();
    game->Click("playButton");
    game->UntilView("ModeSelectScreen");
    game->Click("multiplayerButton");
    game->UntilText("1 ROOM FOUND", 20.0);
    EXPECT_TRUE(game->ShowsText("<b>Night</b>")); // another player's tags are shown, not obeyed
    EXPECT_TRUE(game->ShowsText("1/16"));

    game->Click("joinButton");
    game->UntilView("PasswordPopup", 5.0);
    game->Click("passwordInput");
    RunWithOther(0.3);
    game->Type("abd");
    RunWithOther(0.3);
    game->Click("joinButton");
    game->UntilText("Wrong password.", 5.0);
    EXPECT_TRUE(game->ShowsView("PasswordPopup"));

    game->Click("passwordInput");
    RunWithOther(0.3);
    game->PressKey("Backspace");
    RunWithOther(0.3);
    game->Type("c");
    RunWithOther(0.3);
    game->Click("joinButton");
    game->UntilView("GameplayScreen", 60.0);
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    ASSERT_TRUE(multiplayer && multiplayer->IsInSession());
    EXPECT_EQ(multiplayer->SessionRunner()->Client().ActivePlayers().size(), 2u);

    game->Click("pauseButton");
    game->UntilView("MultiplayerPauseScreen", 5.0);
    game->Click("homeButton");
    game->UntilView("MainMenuScreen", 60.0);
    EXPECT_FALSE(multiplayer->IsInSession());
}

} // namespace
} // namespace tolvane
