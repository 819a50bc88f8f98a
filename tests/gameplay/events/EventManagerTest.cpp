/*
 * Plays the city's events from end to end in the running game: driving into a zone, answering the
 * prompt, counting down, running the level and leaving by its result. The fixture's helpers follow
 * that path and build on each other in that order: DriveIntoZone opens the prompt and notes where
 * the car stands, StartAndCountDown carries on to the running phase, Result waits for the result
 * screen, and ExpectFreeRoamAsBefore checks the city against the noted place. Other tests leave
 * the path early by quitting, pausing, going home or getting out. Gold is checked as a difference
 * from a balance read before the step that pays it.
 */
#include "gameplay/events/EventManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventCountdownOverlay.h"
#include "gameplay/events/EventEntryOverlay.h"
#include "gameplay/events/EventFadeOverlay.h"
#include "gameplay/events/EventHudOverlay.h"
#include "gameplay/events/LevelRuntime.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "gameplay/minimap/MinimapManager.h"
#include "gameplay/screens/GameplayScreen.h"
#include "gameplay/screens/LevelResultScreen.h"
#include "services/ads/HouseAds.h"
#include "services/traffic/TrafficCar.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {
namespace {

using Phase = EventManager::EventPhase;

/// Driving in the city, with the rating popup closed. Everything is done as a player does it: keys and clicks.
class EventManagerTest : public JourneyTest {
protected:
    // Waits for traffic because StartAndCountDown later expects a count of 0, which would prove
    // nothing if no car had ever been on the road. The ad test calls this again to restart the
    // game with other options.
    void SetUp() override {
        StartInCity();
        CloseRating();
        ASSERT_TRUE(game->RunUntil([] { return TrafficCars() > 0; }, 30.0));
    }

    // Looked up on every call and not kept, since the manager ceases to exist when the player goes
    // home and a new one serves the next drive. Calling it outside the city would dereference
    // nothing.
    static EventManager& Manager() { return *EventManager::Instance(); }
    static GameplayScreen& Hud() { return *GameUIManager::Instance()->GetScreen<GameplayScreen>(); }
    template <class T>
    static T& Overlay() {
        return *GameUIManager::Instance()->GetOverlayUI<T>();
    }

    // Counts only cars that are active in the hierarchy, so a car that is switched off reads the
    // same as one that is gone.
    static int TrafficCars() {
        return static_cast<int>(std::ranges::count_if(
            Scene::FindAll<TrafficCar>(), [](const TrafficCar* car) { return car->Object().IsActiveInHierarchy(); }));
    }

    /// Drives into the first zone of that kind, from 16 m before it, until its prompt is up.
    void DriveIntoZone(EventType type) {
        // Takes the first match in registry order and skips entries whose area no longer exists.
        const auto zone = std::ranges::find_if(
            EventArea::Registry(), [type](const Ref<EventArea>& area) { return area && area->GetEventType() == type; });
        ASSERT_NE(zone, EventArea::Registry().end());
        const Vec3 middle = (*zone)->GetTransform().Position();
        // Heading 0 looks along Forward, and the car starts 16 m back along that same axis, so
        // holding the throttle is enough to reach the zone without steering.
        game->Place(Pose::Facing(middle - math::Forward * 16.0f, 0.0f));
        game->Key("w", true);
        // The outcome is kept until the key is up again; asserting straight away would leave the
        // throttle held when the prompt does not come.
        const bool prompted = game->RunUntil([] { return Manager().IsEntryPromptOpen(); }, 10.0);
        game->Key("w", false);
        ASSERT_TRUE(prompted);
        game->Key("s", true); // stops in the zone
        const bool stopped = game->RunUntil([this] { return game->Car()->vehicleController->speed < 0.5f; }, 5.0);
        game->Key("s", false);
        ASSERT_TRUE(stopped);
        game->UntilView("EventEntryOverlay");
        ASSERT_TRUE(Manager().IsEntryPromptOpen());
        // Taken after the car has stopped, because this is the place that the event has to bring
        // it back to.
        _before = game->Car()->GetTransform().Position();
    }

    /// Enter, as the prompt's key badge says, and on through the countdown.
    void StartAndCountDown() {
        game->PressKey("Return");
        game->UntilView("EventCountdownOverlay", 10.0);
        // These hold during the countdown and not beyond it, so they are checked before waiting
        // for the running phase. The jump test finds the chase camera rendering again as soon as
        // that phase has begun.
        EXPECT_TRUE(Manager().Isolated());
        EXPECT_EQ(TrafficCars(), 0);
        EXPECT_FALSE(GameManager::Instance()->VexoCamera()->isRendering) << "the countdown's shots take the view";
        EXPECT_FALSE(game->Car()->vehicleController->canControl) << "the car waits for GO";
        ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == Phase::Running; }, 10.0));
    }

    /// Free roam as it was before the event: the HUD with its speedometer and recovery button, the car in the
    /// player's hands near where it was, traffic, the chase camera and time at its pace.
    void ExpectFreeRoamAsBefore() {
        ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == Phase::Idle; }, 15.0));
        game->Run(1.5);
        EXPECT_TRUE(game->ShowsView("GameplayScreen"));
        for (const char* view :
             {"LevelResultScreen", "EventHudOverlay", "EventCountdownOverlay", "EventEntryOverlay"}) {
            EXPECT_FALSE(game->ShowsView(view)) << view;
        }
        EXPECT_TRUE(Hud().speedometerArea->IsActive());
        EXPECT_TRUE(Hud().recoveryButton->Object().IsActive());
        EXPECT_FALSE(EventManager::IsEventBlockingHud());
        const Vexo_CarControllerV4& controller = *game->Car()->vehicleController;
        EXPECT_TRUE(controller.canControl);
        EXPECT_FALSE(controller.externalController);
        // The distance is checked before the short drive at the end, which takes the car away from
        // the noted place.
        EXPECT_LT(glm::distance(game->Car()->GetTransform().Position(), _before), 4.0f);
        const Ref<Vexo_Camera> camera = GameManager::Instance()->VexoCamera();
        EXPECT_TRUE(camera->isRendering);
        EXPECT_EQ(Camera::Main(), camera->actualCamera.Get());
        // Exact equality is meant: a scale left slightly off 1 by a slow-motion effect or a pause
        // would count as something left behind by the event.
        EXPECT_EQ(Time::Scale(), 1.0f);
        EXPECT_TRUE(game->RunUntil([] { return TrafficCars() > 0; }, 30.0));
        EXPECT_TRUE(std::ranges::all_of(EventArea::Registry(),
                                        [](const Ref<EventArea>& area) { return area->Object().IsActive(); }));
        // And it drives.
        game->Key("w", true);
        game->Run(1.5);
        game->Key("w", false);
        EXPECT_GT(game->Car()->vehicleController->speed, 5.0f);
    }

    /// Until the fade has cleared and lets clicks through again.
    void UntilClear() {
        // Alpha has to be exactly 0. A fade that is nearly clear still counts as covering the
        // screen.
        ASSERT_TRUE(game->RunUntil([] { return Overlay<EventFadeOverlay>().Alpha() == 0.0f; }, 10.0));
    }

    // Waits for the result screen and returns what it was opened with. The 60 s limit leaves room
    // for a run that does nothing until its 45 s clock has run out. GoogleTest's ASSERT macros
    // need a void function, so the checks are left to the caller.
    LevelResultData Result() {
        game->UntilView("LevelResultScreen", 60.0);
        UntilClear();
        // The pointer form of any_cast gives null for data of another type instead of throwing;
        // the caller then gets a default LevelResultData.
        const auto* data = std::any_cast<LevelResultData>(&GameUIManager::Instance()->ActiveScreen().data);
        return data ? *data : LevelResultData{};
    }

    /// From 12 m before a piece of the level, straight through it the way it faces, and on until 8 m past it or the
    /// end of the run.
    void DriveThrough(const LevelObject& piece) {
        // The approach follows the piece's own rotation, so it works for rings that face any way.
        // For a piece at z = 100 facing +Z, the car is put at z = 88 and has passed once it is
        // beyond z = 108.
        const Pose pose = piece.GetTransform().GetPose();
        const Vec3 ahead = pose.rotation * math::Forward;
        game->Place({pose.position - ahead * 12.0f, pose.rotation});
        game->Key("w", true);
        const bool through = game->RunUntil(
            [&] {
                // Only the distance along the facing direction counts, so drifting sideways does
                // not matter. The phase check ends the wait when the piece finishes the run, after
                // which the car might not cover the remaining metres.
                return glm::dot(game->Car()->GetTransform().Position() - pose.position, ahead) > 8.0f ||
                       Manager().Phase() != Phase::Running;
            },
            10.0);
        game->Key("w", false);
        ASSERT_TRUE(through);
    }

    // Where the car stopped in the zone. DriveIntoZone sets it; a test that calls
    // ExpectFreeRoamAsBefore without having driven into a zone since the city was loaded has to
    // set it itself.
    Vec3 _before{0.0f};
};

// Follows the whole path once, with the best outcome: prompt, countdown, run, win, and the ad that
// triples the reward.
TEST_F(EventManagerTest, AJumpIsEnteredCountedDownWonAndPaidThreefoldForAnAdAndTheCarGoesBack) {
    // Read before the event starts, so that the same number can be expected both less the dark
    // zones during the run and in full after it.
    const int markers = MinimapManager::Instance()->ActiveMarkers();
    DriveIntoZone(EventType::JumpChallenge);
    EXPECT_TRUE(game->ShowsText("JUMP"));
    EXPECT_TRUE(game->ShowsText("2000"));
    StartAndCountDown();
    EXPECT_TRUE(GameManager::Instance()->VexoCamera()->isRendering);
    EXPECT_TRUE(game->ShowsView("EventHudOverlay"));
    // WatchAndEarn areas are left out of the count because the number of markers drops only by the
    // zones of the other types.
    const int zones = static_cast<int>(std::ranges::count_if(EventArea::Registry(), [](const Ref<EventArea>& area) {
        return area->GetEventType() != EventType::WatchAndEarn;
    }));
    EXPECT_EQ(MinimapManager::Instance()->ActiveMarkers(), markers - zones) << "the zones are dark, and off the map";

    // The first jump lies straight ahead of the start gate.
    game->Key("w", true);
    // The throttle stays down while this waits, which is what carries the car over the jump and on
    // to the result.
    const LevelResultData result = Result();
    game->Key("w", false);
    EXPECT_TRUE(result.win);
    EXPECT_EQ(result.baseReward, 2000);
    EXPECT_EQ(result.bonusReward, 500);
    // The ad triples reward and bonus together: (2000 + 500) * 3 = 7500, shown with a thousands
    // separator.
    EXPECT_TRUE(game->ShowsText("+7,500"));

    const int gold = SaveManager::Gold();
    game->Click("watchAdsButton");
    ExpectFreeRoamAsBefore();
    EXPECT_EQ(SaveManager::Gold(), gold + 7500);
    EXPECT_EQ(SaveManager::JumpChallengeLevel(), 2);
    EXPECT_EQ(MinimapManager::Instance()->ActiveMarkers(), markers);
    EXPECT_FALSE(Manager().IsEntryPromptOpen()) << "the car stands in the zone again, but asked for nothing";
}

// The reward must not depend on a button being pressed. The balance is read while the result is up
// and compared after a restart, so the 2500 (2000 + 500) and the next level both have to have
// reached the save.
TEST_F(EventManagerTest, AWonRunThatTheGameQuitsOnAtItsResultIsPaidAndMovesTheLevelOn) {
    DriveIntoZone(EventType::JumpChallenge);
    StartAndCountDown();
    game->Key("w", true);
    ASSERT_TRUE(Result().win);
    game->Key("w", false);
    const int gold = SaveManager::Gold();

    Start(); // closing the window on the result, without a choice
    game->UntilView("MainMenuScreen");
    EXPECT_EQ(SaveManager::Gold(), gold + 2500) << "the mission reward and its bonus, as Collect pays them";
    EXPECT_EQ(SaveManager::JumpChallengeLevel(), 2);
}

// Loses two runs in a row by not driving. The first is left by Retry and the second by
// missOutButton, and each pays its bonus once.
TEST_F(EventManagerTest, AFailedRunPaysItsBonusOnRetryAndTheTimerStandsStillWhilePaused) {
    DriveIntoZone(EventType::TimeTrial);
    StartAndCountDown();
    // The run keeps the driver in the car even while it stands at the gate.
    EXPECT_LT(std::abs(game->Car()->vehicleController->speed), 8.0f);
    EXPECT_THAT(game->Buttons(), testing::Not(testing::Contains("exitVehicleButton")));
    // The key is tried as well as the button, since hiding the button alone would not stop the key
    // from letting the driver out.
    game->PressKey("e");
    game->Run(0.5);
    EXPECT_FALSE(OnFootModeController::Instance()->IsOnFoot());
    // No throttle is given, so the clock runs out at the gate. It has to stop at exactly 0 and not
    // slip below it on the last frame.
    const LevelResultData failed = Result();
    EXPECT_FALSE(failed.win);
    EXPECT_EQ(failed.baseReward, 0);
    EXPECT_EQ(failed.bonusReward, 375);
    EXPECT_EQ(Manager().TimeRemaining(), 0.0f);

    const int gold = SaveManager::Gold();
    game->Click("retryButton");
    ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == Phase::Running; }, 15.0));
    EXPECT_EQ(SaveManager::Gold(), gold + 375);
    // A retry starts with a full clock again. The tolerance allows for the frame or so that passes
    // before the phase is noticed.
    EXPECT_NEAR(Manager().TimeRemaining(), 45.0f, 0.1f);

    // Lets the clock run first, so that the pause is tested on a timer that is already moving.
    game->Run(2.0);
    game->PressKey("Escape");
    game->UntilView("PauseScreen");
    const float left = Manager().TimeRemaining();
    EXPECT_FALSE(game->ShowsView("EventHudOverlay"));
    game->Run(3.0);
    // Exact equality: over three paused seconds not even one frame may be taken off the clock.
    EXPECT_EQ(Manager().TimeRemaining(), left);
    game->Click("continueButton");
    game->UntilView("EventHudOverlay");
    game->Run(1.0);
    // One second of play has to take off more than half a second, which shows that the clock runs
    // again after the pause.
    EXPECT_LT(Manager().TimeRemaining(), left - 0.5f);

    EXPECT_FALSE(Result().win);
    game->Run(3.5);
    game->Click("missOutButton");
    ExpectFreeRoamAsBefore();
    // Two failed runs at 375 each, counted from the balance before the first payment.
    EXPECT_EQ(SaveManager::Gold(), gold + 750);
    EXPECT_EQ(SaveManager::TimeTrialLevel(), 1) << "a fail does not move the level on";
}

// Tries the course in wrong orders before the right one. The finish is driven through first of
// all, then the second ring ahead of the first, then the finish again with one ring missing; none
// of these may end the run or move the count.
TEST_F(EventManagerTest, ATimeTrialsFinishCountsOnlyAfterItsRingsInTheirOrder) {
    // Set before the zone is entered, so that the run that starts there is the one for level 5.
    SaveManager::SetTimeTrialLevel(5); // over the ridge and back down to a finish a block from its start
    DriveIntoZone(EventType::TimeTrial);
    StartAndCountDown();
    const LevelRuntime& level = Manager().Level();
    // A copy of the list, so the rings can still be checked at the end whatever the level does
    // with its own list once the run is over.
    const std::vector<Ref<LevelObject>> rings = level.Checkpoints();
    // With three rings the loop below takes the first two and leaves the last one for the finish
    // to be tried without it. Fewer rings would leave no room for a ring out of order as well as a
    // missing one.
    ASSERT_GE(rings.size(), 3u);
    ASSERT_EQ(level.Finishes().size(), 1u);
    const LevelObject& finish = *level.Finishes().front();
    // A passed ring is hidden by disabling its renderer, so that is what gets read here and not
    // whether the object is active.
    const auto shown = [](const Ref<LevelObject>& ring) {
        return ring->Object().GetComponent<MeshRenderer>()->IsEnabled();
    };

    DriveThrough(finish);
    EXPECT_EQ(Manager().Phase(), Phase::Running) << "the finish, reached without driving the course";
    DriveThrough(*rings[1]);
    EXPECT_EQ(Manager().CheckpointsPassed(), 0u) << "a ring passed before the one ahead of it";
    EXPECT_TRUE(shown(rings[1]));
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        DriveThrough(*rings[i]);
        EXPECT_EQ(Manager().CheckpointsPassed(), i + 1);
        EXPECT_FALSE(shown(rings[i])) << "a passed ring is taken down";
    }
    DriveThrough(finish);
    EXPECT_EQ(Manager().Phase(), Phase::Running) << "the finish with the last ring still ahead";
    DriveThrough(*rings.back());
    DriveThrough(finish);
    EXPECT_TRUE(Result().win);
    EXPECT_EQ(Manager().CheckpointsPassed(), rings.size());
    // The passed rings were hidden one by one during the run, so this shows that the end of the
    // run puts them back.
    EXPECT_TRUE(std::ranges::all_of(rings, shown)) << "up again for a retry or the next run";
}

// Leaves during a run, checks the menu for leftovers, then drives out again to see that a new
// visit to the city starts clean.
TEST_F(EventManagerTest, GoingHomeInMidRunLeavesNothingOfTheEventBehind) {
    DriveIntoZone(EventType::TimeTrial);
    StartAndCountDown();
    game->Run(2.0);
    GoHome();
    EXPECT_FALSE(EventManager::Exists());
    // Asked through the static function after the manager has gone, so it has to give an answer
    // without an instance.
    EXPECT_FALSE(EventManager::IsEventBlockingHud());
    for (const char* view : {"EventHudOverlay", "EventCountdownOverlay", "EventEntryOverlay", "LevelResultScreen"}) {
        EXPECT_FALSE(game->ShowsView(view)) << view;
    }
    EXPECT_EQ(Time::Scale(), 1.0f);

    DriveIntoCity();
    if (game->ShowsView("RateUsPopup")) {
        game->Click("closeButton");
    }
    // The noted place belongs to the visit that was left, so the car's new place is taken before
    // the comparison.
    _before = game->Car()->GetTransform().Position();
    ExpectFreeRoamAsBefore();
    EXPECT_FALSE(Manager().Level().IsSpawned());
}

// Leaving here interrupts the countdown while it is still waiting. Only log lines that carry the
// manager's own tag are held against it; errors from elsewhere are filtered out first.
TEST_F(EventManagerTest, GoingHomeDuringTheCountdownEndsTheRunQuietly) {
    DriveIntoZone(EventType::JumpChallenge);
    game->PressKey("Return");
    game->UntilView("EventCountdownOverlay", 10.0);
    game->PressKey("Escape");
    game->UntilView("PauseScreen", 5.0);
    game->Click("homeButton");
    game->UntilView("MainMenuScreen");
    game->Run(1.0);
    std::vector<std::string> errors = log.Errors();
    std::erase_if(errors, [](const std::string& line) { return line.find("[EventManager]") == std::string::npos; });
    EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(EventManagerTest, APromptClosesAfterTheCarHasBeenOutOfItsZoneForThreeSeconds) {
    DriveIntoZone(EventType::WatchAndEarn);
    EXPECT_TRUE(game->ShowsText("WATCH"));
    // _before lies inside the zone, so 30 m further on is outside it. The prompt still stands
    // after 2 s and is gone after 3.5 s, which puts the three-second limit between the two checks.
    game->Place(Pose::Facing(_before + math::Forward * 30.0f, 0.0f));
    game->Run(2.0);
    EXPECT_TRUE(Manager().IsEntryPromptOpen());
    game->Run(1.5);
    EXPECT_FALSE(Manager().IsEntryPromptOpen());
    EXPECT_FALSE(game->ShowsView("EventEntryOverlay"));
}

// The car never leaves the zone here. The prompt depends on the driver being seated too, so
// getting out closes it and getting back in asks again without the car having to re-enter.
TEST_F(EventManagerTest, GettingOutClosesThePromptAndGettingBackInWithinTheZoneOpensItAgain) {
    DriveIntoZone(EventType::JumpChallenge);
    game->PressKey("e");
    ASSERT_TRUE(
        game->RunUntil([this] { return game->ShowsView("GameplayScreen") && !Manager().IsEntryPromptOpen(); }, 5.0));
    // The prompt closes without waiting for the driver to have left the seat, so the two are
    // awaited one after the other.
    ASSERT_TRUE(game->RunUntil([] { return !EventManager::IsDriverSeated(); }, 5.0));
    game->Run(1.0);
    EXPECT_FALSE(game->ShowsView("EventEntryOverlay"));
    game->PressKey("e");
    ASSERT_TRUE(game->RunUntil([] { return EventManager::IsDriverSeated(); }, 5.0));
    EXPECT_TRUE(game->RunUntil([] { return Manager().IsEntryPromptOpen(); }, 2.0));
}

TEST_F(EventManagerTest, WatchAndEarnPaysTheConfiguredGoldOnlyForAGrantedAd) {
    for (const AdOutcome outcome : {AdOutcome::Instant, AdOutcome::Skip, AdOutcome::Fail}) {
        // The fixture has already started the game for the first outcome. For the others the
        // option has to be changed before SetUp, as the game is started anew with it.
        if (outcome != AdOutcome::Instant) {
            options.adOutcome = outcome;
            SetUp();
        }
        DriveIntoZone(EventType::WatchAndEarn);
        const int gold = SaveManager::Gold();
        game->Click("startButton");
        ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == Phase::Idle; }, 10.0));
        const bool granted = outcome == AdOutcome::Instant;
        EXPECT_EQ(SaveManager::Gold(), gold + (granted ? 5000 : 0)) << static_cast<int>(outcome);
        EXPECT_TRUE(game->ShowsText(granted ? "+5000 G" : "Rewarded ad was not completed"));
        // Whether the ad was granted or not, the city must not stay cut off from its traffic.
        EXPECT_FALSE(Manager().Isolated());
    }
}

// Covers two systems that both hide parts of the HUD: a milestone reward is up when the run
// begins, and the run has to put it away without losing track of what the reward had hidden.
TEST_F(EventManagerTest, AMilestoneRewardSetAsideByARunGivesTheSpeedometerBackAtOnceAndTheBarAfterwards) {
    // Sets up the state of a reward on show by hand: the distance bar hidden, the completed
    // overlay up and the speedometer out of sight.
    Overlay<DriveDistanceMilestoneOverlay>().Hide(true);
    Overlay<MilestoneCompletedOverlay>().Show(true);
    Hud().SetSpeedometerVisible(false);
    DriveIntoZone(EventType::TimeTrial);
    StartAndCountDown();
    EXPECT_FALSE(game->ShowsView("MilestoneCompletedOverlay"));
    EXPECT_TRUE(Hud().speedometerArea->IsActive()) << "the run wants the speed";
    // The bar stays hidden for the whole run and comes back only when the event is over, unlike
    // the speedometer, which returns at once.
    EXPECT_FALSE(game->ShowsView("DriveDistanceMilestoneOverlay"));
    EXPECT_FALSE(Result().win);
    game->Run(3.5);
    game->Click("missOutButton");
    ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == Phase::Idle; }, 15.0));
    game->Run(1.0);
    EXPECT_TRUE(game->ShowsView("DriveDistanceMilestoneOverlay")) << "the bar that the reward had hidden";
    EXPECT_TRUE(Hud().speedometerArea->IsActive());
}

TEST_F(EventManagerTest, AnAbortedResultGoesBackToTheHudInsteadOfLeavingDeadButtons) {
    DriveIntoZone(EventType::TimeTrial);
    StartAndCountDown();
    EXPECT_FALSE(Result().win);
    // The car is gone by the time that Retry is pressed, so the run can only be given up.
    const Ref<MainVehicleBehaviour> car = GameManager::Instance()->SpawnedVehicle();
    GameManager::Instance()->ClearControlledVehicle(car);
    game->Click("retryButton");
    ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == Phase::Idle; }, 5.0));
    EXPECT_TRUE(log.Contains("Retry with no vehicle or active level"));
    game->UntilView("GameplayScreen", 5.0);
    EXPECT_FALSE(game->ShowsView("LevelResultScreen"));
    EXPECT_FALSE(game->ShowsView("EventHudOverlay"));
    EXPECT_FALSE(Manager().Level().IsSpawned());
    EXPECT_FALSE(EventManager::IsEventBlockingHud());
    // With the car back in the player's control, the pause button is clicked to prove that the HUD
    // takes input again and is not merely visible.
    GameManager::Instance()->SwapControlledVehicle(car);
    game->Click("pauseButton");
    game->UntilView("PauseScreen");
}

} // namespace
} // namespace tolvane
