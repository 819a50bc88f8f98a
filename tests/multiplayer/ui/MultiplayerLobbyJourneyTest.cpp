#include "multiplayer/RoomJourney.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/ui/MultiplayerLobbyScreen.h"
#include "support/RoomCrowd.h"

#include <chrono>
#include <string>

namespace tolvane {
namespace {

/// The lobby as a player meets it, through pointers and keys: a locked room of another player listed with its name as
/// typed, a wrong password refused, the right one typed over it and let in, and Home out of the room's pause screen.
class MultiplayerLobbyJourney : public RoomJourney {
protected:
    /// Another player's locked room.
    void OpenOthersRoom() {
        ASSERT_TRUE(OtherStarts({.mode = StartMode::Create,
                                 .roomName = "Night#1A2B",
                                 .properties = {{"n", std::string("<b>Night</b>")},
                                                {"pw", 1},
                                                {"pwh", NetworkDataCodec::HashPassword("abc")}},
                                 .password = "abc"})
                        .ok);
    }

    /// From the garage's menu, through the choice of mode, into the lobby.
    void OpenLobby() {
        game->Click("playButton");
        game->UntilView("ModeSelectScreen");
        game->Click("multiplayerButton");
    }

    /// From the start into the lobby, once it lists the other player's locked room.
    void ListTheOthersRoom() {
        StartInGarage();
        OpenOthersRoom();
        OpenLobby();
        game->UntilText("1 ROOM FOUND", 20.0);
    }
};

TEST_F(MultiplayerLobbyJourney, ALockedRoomTakesOnlyItsPassword) {
    ListTheOthersRoom();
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

    // A press takes the masked text whole, so that the password is typed again rather than added to.
    game->Click("passwordInput");
    RunWithOther(0.3);
    game->Type("abc");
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

// The server refuses a room that the list showed as open: the lobby comes back, and its list goes on being current.
TEST_F(MultiplayerLobbyJourney, AFailedJoinLeavesTheLobbyConnectedAndItsListCurrent) {
    StartInGarage();
    ASSERT_TRUE(OtherStarts({.mode = StartMode::Create,
                             .roomName = "Liar#1000",
                             .properties = {{"n", std::string("Liar")}, {"pw", 0}, {"pwh", 0}},
                             .password = "xyz"})
                    .ok);
    OpenLobby();
    game->UntilText("1 ROOM FOUND", 20.0);

    game->Click("joinButton");
    game->UntilText("Wrong password.", 20.0);
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    ASSERT_TRUE(multiplayer);
    ASSERT_TRUE(RunWithOtherUntil([&] { return multiplayer->IsLobbyConnected(); }, 30.0));
    EXPECT_FALSE(multiplayer->IsInSession());
    EXPECT_TRUE(game->ShowsView("MultiplayerLobbyScreen"));

    RoomClient third(config);
    const Task<RoomStartResult> opened = third.StartAsync({.mode = StartMode::Create,
                                                           .roomName = "Later#2000",
                                                           .properties = {{"n", std::string("Later")}, {"pw", 0}},
                                                           .auth = Auth("third")});
    ASSERT_TRUE(RunWithOtherUntil(
        [&] {
            third.Update();
            return opened.IsDone() && game->ShowsText("2 ROOMS FOUND");
        },
        30.0));
    EXPECT_TRUE(opened.Result().ok);
}

TEST_F(MultiplayerLobbyJourney, APlayerWhoseAddressIsFullReadsAtOnceThatTheServersAreBusy) {
    StartInGarage();
    // Others from the player's own address hold every connection that the server gives one address.
    RoomCrowd household("127.0.0.1", 32, server->Port());
    household.Service(5.0, [&] { return household.In() == 32; });
    ASSERT_EQ(household.In(), 32);

    OpenLobby();
    // Well before the 10 s after which a connection that nobody answers is given up.
    EXPECT_TRUE(game->RunUntil(
        [&] {
            household.Service(0.0);
            return game->ShowsText("Servers are busy. Try again later.");
        },
        3.0));
    game->UntilView("ModeSelectScreen", 5.0); // and the lobby has gone back to the choice of mode
}

// The server stops answering, as one that was killed does: the lobby says so within 3 s, shows nothing of it, and
// connects again when the player asks once a server is there.
TEST_F(MultiplayerLobbyJourney, ALobbyWhoseServerIsGoneSaysSoAtOnceAndOffersToTryAgain) {
    ListTheOthersRoom();

    const int port = server->Port();
    server->Stop(); // its sockets stay, and nobody reads them
    const auto stopped = std::chrono::steady_clock::now();
    // The lobby's client watches its server on the real clock: the moment it gives up is what the player waits for.
    // The message then comes within a few frames, however long a loaded machine takes to draw them.
    ASSERT_TRUE(RunWithOtherUntil([&] { return log.Contains("Lobby connection lost"); }, 10.0));
    const auto told = std::chrono::steady_clock::now() - stopped;
    RecordProperty("lost_told_after_ms",
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(told).count()));
    EXPECT_LT(told, std::chrono::seconds(3));
    EXPECT_TRUE(RunWithOtherUntil([&] { return game->ShowsText(MultiplayerLobbyScreen::LostTitle); }, 0.5));
    EXPECT_TRUE(game->ShowsText("NO ROOMS FOUND"));
    EXPECT_TRUE(game->ShowsText("PING --"));
    EXPECT_TRUE(log.Contains("Lobby connection lost: ConnectionTimeout"));

    game->Click("Back"); // the message goes; nothing of the server is offered any more, but to try again
    game->UntilView("ModeSelectScreen", 5.0);
    server.reset();
    server = std::make_unique<RoomServer>(
        RoomServer::Settings{.region = {.code = "eu", .host = "127.0.0.1", .port = port}, .pieces = config.pieces});
    server->Start();
    game->Click("multiplayerButton");
    game->UntilText("No rooms yet", 20.0);
    server->Stop();
    ASSERT_TRUE(RunWithOtherUntil([&] { return game->ShowsText(MultiplayerLobbyScreen::LostTitle); }, 10.0));
    server.reset();
    server = std::make_unique<RoomServer>(
        RoomServer::Settings{.region = {.code = "eu", .host = "127.0.0.1", .port = port}, .pieces = config.pieces});
    server->Start();
    game->Click("Retry");
    game->UntilText("No rooms yet", 20.0);
    RunWithOther(1.0); // the message fades out
    EXPECT_TRUE(Offers("quickJoinButton"));
    EXPECT_FALSE(game->ShowsText(MultiplayerLobbyScreen::LostTitle));
}

} // namespace
} // namespace tolvane
