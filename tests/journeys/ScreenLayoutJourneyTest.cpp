#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/screens/GameplayScreen.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "support/LoopbackRooms.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

#include <fmt/format.h>

#include <ostream>

namespace tolvane {
namespace {

using testing::IsEmpty;

struct Device {
    IVec2 size;
    bool touch = false;

    friend void PrintTo(const Device& device, std::ostream* out) {
        *out << device.size.x << "x" << device.size.y << (device.touch ? " by touch" : "");
    }
};

/// Every screen, overlay and popup that a sitting reaches, each with a toast over it, at the shapes of screen that the
/// game is played on: nothing that the player reads or presses may be hidden under anything else or cut off.
/// The online screens are met against a room server of the test's own, in which another player keeps a locked room.
class ScreenLayoutJourney : public JourneyTest, protected LoopbackRooms, public testing::WithParamInterface<Device> {
protected:
    ScreenLayoutJourney() {
        options.size = GetParam().size;
        options.touch = GetParam().touch;
        options.roomsConfig = dataFolder.Path() / "rooms.config";
        config.Save(options.roomsConfig);
    }

    /// Once what was opened stands, and again with a toast over it, which must find a place that hides nothing.
    void ExpectLaidOut(std::string_view where) {
        Pass(1.0);
        EXPECT_THAT(CanvasQuery::LayoutFaults(), IsEmpty()) << where;
        RuntimeUI::ShowToast("Not enough gold to repair");
        Pass(0.6);
        EXPECT_THAT(CanvasQuery::LayoutFaults(), IsEmpty()) << where << ", with a toast";
        RuntimeUI::ForceHideAllToasts();
    }

    /// Lets that much time pass, and the other player's client with it once there is one.
    void Pass(double seconds) {
        if (!other) {
            game->Run(seconds);
            return;
        }
        const double until = Time::UnscaledNow() + seconds;
        ASSERT_TRUE(game->RunUntil(
            [&] {
                other->Update();
                return Time::UnscaledNow() >= until;
            },
            seconds + 1.0));
    }

    void Back() {
        game->PressKey("Escape");
        game->Run(1.0);
    }

    void BackTo(std::string_view view) {
        for (int step = 0; step < 3 && !game->ShowsView(view); ++step) {
            Back();
        }
        game->UntilView(view, 1.0);
    }

    void InTheGarage() {
        ExpectLaidOut("the garage");
        game->Click("chipButton");
        ExpectLaidOut("the name popup");
        Back();
        PopupBuilder::Build("No Internet Connection", "Check your connection and try again.")
            .AddActionButton("Retry")
            .Show();
        ExpectLaidOut("a message popup");
        game->Click("Retry");
        game->Click("settingsButton");
        game->UntilView("SettingsScreen");
        ExpectLaidOut("the settings");
        Back();
        game->Click("upgradeButton");
        game->UntilView("UpgradeScreen");
        ExpectLaidOut("the upgrade screen");
        Back();
        game->Click("customizeButton");
        game->UntilView("CustomizationScreen");
        ExpectLaidOut("the rims");
        game->Click("colorsCategoryButton");
        ExpectLaidOut("the colours");
        Back();
        game->Click("platesCategoryButton");
        ExpectLaidOut("the plates");
        BackTo("MainMenuScreen");
        game->Click("playButton");
        game->UntilView("ModeSelectScreen");
        ExpectLaidOut("the choice of mode");
        game->Click("singleplayerButton");
        game->UntilView("GameplayScreen");
    }

    void InTheCity() {
        game->UntilView("RateUsPopup", 5.0);
        game->Run(0.5); // the goals' cards pop in under it, and a popping text is smaller for a moment
        ExpectLaidOut("the rating question");
        SetRatingAside();
        ExpectLaidOut("the driving view");

        const std::vector<SceneObject*> coins = game->Find("Gold");
        ASSERT_FALSE(coins.empty());
        game->Place(Pose::Facing(coins.front()->GetTransform().Position(), 0.0f)); // onto a coin
        game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 3.0);
        ExpectLaidOut("the coin's offer");
        game->PressKey("Return");
        game->Run(2.0);

        game->Click("goldButton");
        game->UntilView("WatchAdsToGetFreeGoldsScreen");
        ExpectLaidOut("the free gold");
        game->Click("claimButton");
        ExpectLaidOut("the free gold, paid");
        game->Click("skipButton");
        game->UntilView("GameplayScreen");

        game->Click("pauseButton");
        game->UntilView("PauseScreen");
        ExpectLaidOut("the pause");
        game->Click("settingsButton");
        game->UntilView("SettingsScreen");
        ExpectLaidOut("the settings over the drive");
        BackTo("PauseScreen");
        game->Click("continueButton");
        game->UntilView("GameplayScreen");

        AnEvent();
        AMilestoneReached();
        OnFootAndWithABrokenEngine();

        GameUIManager::Instance()->GetScreen<GameplayScreen>()->ForceCommercialBreakNow();
        game->UntilView("CommercialBreakCountdownOverlay", 2.0);
        game->Click("pauseButton");
        game->UntilView("PauseScreen");
        EXPECT_TRUE(game->ShowsText("Ad break"));
        EXPECT_THAT(CanvasQuery::LayoutFaults(), IsEmpty()) << "the pause during an ad break";
        game->Click("continueButton");
        game->UntilView("GameplayScreen", 10.0);
        game->Run(5.0); // through the ad break
    }

    void OnFootAndWithABrokenEngine() {
        game->Place("RunwayStart"); // away from the event that was just played, whose zone offers it again
        game->Run(1.0);
        game->Click("exitVehicleButton");
        ASSERT_TRUE(game->RunUntil([&] { return Offers("cameraToggleButton"); }, 3.0));
        ExpectLaidOut("on foot");
        game->Click("enterVehicleButton");
        ASSERT_TRUE(game->RunUntil([&] { return Offers("exitVehicleButton"); }, 3.0));

        VehicleDamageReceiver& damage = *game->Car()->damageReceiver;
        while (!damage.IsImmovable()) {
            damage.ApplyEngineDamage(1.0f);
        }
        game->UntilView("EngineDamagedBanner", 5.0);
        ExpectLaidOut("the broken engine's banner");
        InTheEventArea(); // its prompt opens under the banner
        game->UntilView("EventEntryOverlay", 3.0);
        ExpectLaidOut("the broken engine's banner and an event's offer");
        damage.ResetAllDamage();
        game->Place("RunwayStart");
        game->Run(4.0); // the prompt goes a while after the car left its area
    }

    void InTheEventArea() {
        for (const Ref<EventArea>& area : EventArea::Registry()) {
            if (area && area->Object().Name() == "TimeTrialPlaza") {
                game->Place(Pose::Facing(area->Object().GetTransform().Position() + Vec3{0.0f, 0.5f, 0.0f}, 0.0f));
            }
        }
    }

    void AMilestoneReached() {
        SaveManager::SetDistanceDrivenKm(DistanceMilestoneManager::GetUpcomingMilestone(0).thresholdKm);
        game->UntilView("MilestoneCompletedOverlay", 5.0);
        ExpectLaidOut("a milestone's reward");
        game->Click("claimButton");
        game->Run(3.0);
    }

    /// Buys the second car, which is sold for gold, and sits through its celebration.
    void AnUnlock() {
        SaveManager::SetGold(100000);
        game->Click("rightArrowButton");
        game->Run(1.0);
        game->Click("buyButton");
        game->UntilView("VehicleUnlockCinematicOverlay", 5.0);
        ExpectLaidOut("an unlock's cinematic");
        ASSERT_TRUE(game->RunUntil([&] { return !game->ShowsView("VehicleUnlockCinematicOverlay"); }, 15.0));
        game->Run(0.6);
    }

    /// The lobby, with another player's locked room, its popups, and the pause in that room.
    void Online() {
        other = std::make_unique<RoomClient>(config);
        const Task<RoomStartResult> opened =
            other->StartAsync({.mode = StartMode::Create,
                               .roomName = "Night#1A2B",
                               .properties = {{"n", std::string("Night drive")},
                                              {"pw", 1},
                                              {"pwh", NetworkDataCodec::HashPassword("abc")}},
                               .password = "abc",
                               .auth = Auth("other")});
        ASSERT_TRUE(game->RunUntil(
            [&] {
                other->Update();
                return opened.IsDone();
            },
            10.0));
        ASSERT_TRUE(opened.Result().ok);

        game->Click("playButton");
        game->UntilView("ModeSelectScreen");
        game->Click("multiplayerButton");
        game->UntilText("1 ROOM FOUND", 20.0);
        ExpectLaidOut("the lobby");
        game->Click("createRoomButton");
        game->UntilView("CreateRoomPopup", 5.0);
        ExpectLaidOut("the popup of a new room");
        game->Click("closeButton");
        Pass(1.0);
        game->Click("joinButton");
        game->UntilView("PasswordPopup", 5.0);
        ExpectLaidOut("the popup of a locked room");
        game->Click("passwordInput");
        game->Type("abc");
        Pass(0.3);
        game->Click("joinButton");
        game->UntilView("GameplayScreen", 60.0);
        Pass(2.0);
        game->Click("pauseButton");
        game->UntilView("MultiplayerPauseScreen", 5.0);
        ExpectLaidOut("the pause in a room");
    }

    std::unique_ptr<RoomClient> other;

    /// From its zone's offer through the countdown and the run to its result.
    /// From its zone's offer through the countdown and the run to its result.
    void AnEvent() {
        InTheEventArea();
        game->UntilView("EventEntryOverlay", 3.0);
        ExpectLaidOut("an event's offer");
        game->Click("startButton");
        game->UntilView("EventCountdownOverlay", 5.0);
        game->Run(0.3);
        EXPECT_THAT(CanvasQuery::LayoutFaults(), IsEmpty()) << "an event's countdown";
        game->UntilView("EventHudOverlay", 10.0);
        ExpectLaidOut("an event's run");
        game->UntilView("LevelResultScreen", 300.0);
        ASSERT_TRUE(game->RunUntil([&] { return game->Find("black").empty(); }, 5.0)) << "the fade to the result";
        ExpectLaidOut("an event's result");
        game->UntilText("Collect", 5.0);
        ExpectLaidOut("an event's result, with its last choice");
        game->Click("missOutButton");
        game->UntilView("GameplayScreen", 10.0);
        game->Run(2.0);
    }
};

TEST_P(ScreenLayoutJourney, NothingThatThePlayerReadsOrPressesIsHiddenOrCut) {
    StartInGarage();
    InTheGarage();
    InTheCity();
    GoHome();
    AnUnlock();
    Online();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutJourney,
                         testing::Values(Device{{1280, 720}}, Device{{1024, 768}}, Device{{2560, 1080}},
                                         Device{{640, 360}}, Device{{1024, 768}, true}),
                         [](const testing::TestParamInfo<Device>& device) {
                             const Device& shown = device.param;
                             return fmt::format("{}x{}{}", shown.size.x, shown.size.y, shown.touch ? "Touch" : "");
                         });

} // namespace
} // namespace tolvane
