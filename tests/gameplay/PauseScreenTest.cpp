/*
 * Pauses a drive in the city and checks that time, sound, overlays and the ad rectangle stop and
 * come back as they should. SetUp loads the city directly and closes the rating popup; each test
 * then enters the pause through Pause and leaves it by button or key. Time scale, sound pause and
 * screen size are global state, so the tests read them directly, and the layout test puts the size
 * back. Other tests check that the controls fit several screens and that the distances shown agree
 * with the milestone manager.
 */
#include "gameplay/screens/PauseScreen.h"
#include "engine/audio/SoundListener.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/storage/Files.h"
#include "gameplay/ScreenFit.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "gameplay/screens/RateUsPopup.h"
#include "gameplay/screens/SettingsScreen.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleKmTracker.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::Not;

/// Driving in the city, with the rating popup closed.
class PauseScreenTest : public JourneyTest {
protected:
    void TearDown() override {
        // Checked after every test, while the log and the game still exist, so that a view stuck
        // in its transition fails whichever test caused it.
        EXPECT_FALSE(log.Contains("animation timed out"));
        JourneyTest::TearDown();
    }
    void SetUp() override {
        StartInGarage();
        CustomSceneManager::Instance()->LoadGameScene();
        game->UntilView("RateUsPopup");
        game->Click("closeButton");
        // Waiting until the popup is really gone keeps it out of the lists of views that the tests
        // compare.
        ASSERT_TRUE(game->RunUntil([this] { return !game->ShowsView("RateUsPopup"); }));
    }

    /// As the HUD's pause button does.
    void Pause() {
        GameUIManager::Instance()->SwitchScreen<PauseScreen>();
        game->UntilView("PauseScreen");
    }

    template <class T>
    static Ref<T> Overlay() {
        return GameUIManager::Instance()->GetOverlayUI<T>();
    }

    Vec3 CarPosition() const { return game->Car()->GetTransform().Position(); }
    bool ShowsPauseMrec() const { return !game->Find("adRectangle").empty(); }
};

TEST_F(PauseScreenTest, GameTimeAndSoundStandStillUntilResumeOrEscape) {
    // The key stays down throughout, so the car drives whenever time runs and a standstill can
    // only come from the pause.
    game->Key("W", true);
    for (const bool byKey : {false, true}) {
        game->Run(1.0);
        Pause();
        const float pausedAt = Time::Now();
        const Vec3 pausedPosition = CarPosition();
        game->Run(2.0);
        // Exact equality is meant: not even one frame's worth of time may pass in the two seconds.
        EXPECT_EQ(Time::Now(), pausedAt);
        EXPECT_EQ(CarPosition(), pausedPosition);
        EXPECT_TRUE(SoundListener::IsPaused());
        EXPECT_TRUE(ShowsPauseMrec());

        // The first round resumes with the button, the second with Escape.
        byKey ? game->PressKey("Escape") : game->Click("continueButton");
        game->UntilView("GameplayScreen");
        EXPECT_FALSE(SoundListener::IsPaused());
        EXPECT_FALSE(ShowsPauseMrec());
        game->Run(1.0);
        // One second has been run since resuming; 0.9 leaves a little room for frame steps.
        EXPECT_GT(Time::Now(), pausedAt + 0.9f);
        EXPECT_GT(glm::distance(CarPosition(), pausedPosition), 1.0f);
    }
}

TEST_F(PauseScreenTest, OverlaysAreSetAsideForThePauseAndTheSettingsAndComeBackOnceWithTheirData) {
    // The 7 is the data of this showing. It is read back as LastShownData at the end, to show that
    // the overlay returns with the same data.
    Overlay<MilestoneCompletedOverlay>()->Show(true, 7);
    Overlay<ClaimGoldMultiplierWithAdsOverlay>()->Show(true);
    game->Run(0.5);
    const Ref<UIViewBase> reward = Overlay<MilestoneCompletedOverlay>();
    int rewardShows = 0;
    // Counts showings in which the reward is the last of the active views. It is added after the
    // first showing, so the expected count of 1 is the return after the pause alone.
    GameUIManager::OnOnyUIViewShowed.Add(
        [&] { rewardShows += GameUIManager::Instance()->CurrentActiveUIs().back() == reward; });

    Pause();
    EXPECT_THAT(game->Views(), testing::ElementsAre("PauseScreen"));
    game->Click("settingsButton");
    game->UntilView("SettingsScreen");
    // Going from the pause to the settings must not let time run, although the pause screen itself
    // has closed. Its ad rectangle does go, and comes back with it.
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(SoundListener::IsPaused());
    EXPECT_FALSE(ShowsPauseMrec());
    game->PressKey("Escape");
    game->UntilView("PauseScreen");
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(ShowsPauseMrec());
    EXPECT_THAT(game->Views(), testing::ElementsAre("PauseScreen"));

    game->Click("continueButton");
    game->UntilView("GameplayScreen");
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_THAT(game->Views(), Contains("MilestoneCompletedOverlay"));
    EXPECT_THAT(game->Views(), Not(Contains("DriveDistanceMilestoneOverlay")));     // the reward stands in for it
    EXPECT_THAT(game->Views(), Not(Contains("ClaimGoldMultiplierWithAdsOverlay"))); // the offer is lost
    EXPECT_EQ(std::any_cast<int>(Overlay<MilestoneCompletedOverlay>()->LastShownData()), 7);
    EXPECT_EQ(rewardShows, 1);

    // A second pause and resume shows that the lost offer is not kept somewhere and restored late.
    Pause();
    game->Click("continueButton");
    game->UntilView("GameplayScreen");
    EXPECT_THAT(game->Views(), Not(Contains("ClaimGoldMultiplierWithAdsOverlay")));
}

TEST_F(PauseScreenTest, HomeLeadsToTheGarageWithTimeRunningAndNothingRestored) {
    Pause();
    game->Click("homeButton");
    // Checked before waiting for the garage: time and sound must run again as soon as home is
    // chosen, not once the garage is up.
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(SoundListener::IsPaused());
    game->UntilView("MainMenuScreen");
    // Gives an overlay that was wrongly remembered for the city a second in which to turn up.
    game->Run(1.0);
    EXPECT_THAT(game->Views(), Not(Contains("DriveDistanceMilestoneOverlay")));
    EXPECT_FALSE(CustomSceneManager::IsGameSceneLoadingOrLoaded());
    EXPECT_THAT(files::ReadText(dataFolder.Path() / "analytics.jsonl"), ContainsRegex("garage_opened.*\"pause\""));
}

TEST_F(PauseScreenTest, WithoutASettingsScreenResumeStillRestartsTime) {
    const Ref<ScreenBase> settings = GameUIManager::Instance()->GetScreen<SettingsScreen>();
    // With its entry gone from the list, the lookup of the settings screen fails. The click then
    // only logs an error, and the pause must still be able to end normally.
    std::erase(GameUIManager::Instance()->allScreens, settings);
    Pause();
    game->Click("settingsButton");
    game->Run(1.0);
    EXPECT_TRUE(log.Contains("UI not found for type: SettingsScreen"));
    game->Click("continueButton");
    game->UntilView("GameplayScreen");
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(SoundListener::IsPaused());
}

/// Every control on the screen, apart from one another, clear of the banner's place at the bottom and of the MREC.
/// Buttons are found by themselves; `others` are the screen's other controls.
void ExpectControlsFit(IVec2 screen, const std::vector<SceneObject*>& others = {}) {
    ScreenParts controls;
    for (const Ref<Button>& button : CanvasQuery::ClickableButtons()) {
        // The dimmer is clickable as well, but it lies behind the other controls and would count
        // as overlapping them.
        if (button->Object().Name() != "dimButton") {
            controls.emplace_back(button->Object().Name(), button->Object().GetComponent<CanvasRect>()->ScreenRect());
        }
    }
    for (const SceneObject* other : others) {
        controls.emplace_back(other->Name(), other->GetComponent<CanvasRect>()->ScreenRect());
    }
    // An empty list would pass the fit check without testing anything.
    ASSERT_THAT(controls, Not(testing::IsEmpty()));
    std::vector<KeepClear> keepClear;
    // The rectangle is not up on every screen; where it is missing there is nothing extra to keep
    // clear.
    if (const auto rectangle = CanvasQuery::Find("adRectangle")) {
        keepClear.push_back({rectangle->object->GetComponent<CanvasRect>()->ScreenRect(), "is under the MREC"});
    }
    ExpectPartsFit(screen, controls, keepClear);
}

TEST_F(PauseScreenTest, ItsScreensAndTheRatingPopupFitSmallWideAndSquareScreens) {
    const IVec2 before = Screen::Size();
    for (const IVec2& size : {IVec2(1280, 720), IVec2(2560, 1080), IVec2(1024, 768)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Screen::SetSize(size);
        // SetUp has closed the popup of the arrival, so it is opened by hand for each size.
        GameUIManager::Instance()->GetPopup<RateUsPopup>()->Show();
        game->UntilView("RateUsPopup");
        game->Run(0.5);
        ExpectControlsFit(size);
        game->PressKey("Escape");
        ASSERT_TRUE(game->RunUntil([this] { return !game->ShowsView("RateUsPopup"); }));

        Pause();
        game->Run(0.5); // for the MREC
        ExpectControlsFit(size);
        game->Click("settingsButton");
        game->UntilView("SettingsScreen");
        const Ref<SettingsScreen> settings = GameUIManager::Instance()->GetScreen<SettingsScreen>();
        // Sliders and the toggle are not found by the button query, so they are handed in.
        ExpectControlsFit(size, {&settings->masterVolumeSlider->Object(), &settings->musicSlider->Object(),
                                 &settings->sfxSlider->Object(), &settings->vibrationToggle->Object()});
        game->PressKey("Escape");
        game->UntilView("PauseScreen");
        // Ends each round back in the game, so that the next size starts from the same state.
        game->PressKey("Escape");
        game->UntilView("GameplayScreen");
    }
    Screen::SetSize(before);
}

TEST_F(PauseScreenTest, RowsShowTheWayToTheNextMilestonesFromNothing) {
    SaveManager::SetDistanceMilestonesClaimed(7); // the built-in table: 20 km claimed, 25 and 30 next, then every 5
    SaveManager::SetDistanceDrivenKm(12);
    // Adds half a kilometre that is not saved yet, which makes 12.5 km in all.
    DistanceMilestoneManager::ReportSessionDistanceKm(0.5f);
    Pause();

    const auto& rows = GameUIManager::Instance()->GetScreen<PauseScreen>()->progressionRows;
    ASSERT_EQ(rows.size(), 3u);
    // The bar is filled from zero, not from the last claimed milestone: 12.5 of 25 km is 0.5.
    // Counted from the 20 km already claimed, the car would not even have reached the start of the
    // row.
    EXPECT_FLOAT_EQ(rows[0].fillImage->FillAmount(), 0.5f);
    EXPECT_TRUE(game->ShowsText("12.50 / 25 KM"));
    EXPECT_TRUE(game->ShowsText("4000 GOLD"));
    EXPECT_TRUE(game->ShowsText("12.50 / 35 KM"));
    EXPECT_TRUE(game->ShowsText("5000 GOLD"));
}

/// The HUD's bar, its total on the pause card and the card's rows: one distance, rounded one way, saved or not.
TEST_F(PauseScreenTest, TheHudAndThePauseCardShowTheSameDistance) {
    // Left on, the tracker could report a distance of its own over the one set here.
    game->Car()->kmTracker->SetEnabled(false);    // the distance is the test's
    SaveManager::SetDistanceMilestonesClaimed(1); // so that no reward covers the bar
    const struct {
        int savedKm;
        float pendingKm;
        // In the second case 0.214 km is shown as 0.21; in the third, 1 saved and 0.42 pending
        // kilometres add up to 1.42.
        std::string_view shown;
    } cases[] = {{0, 0.09f, "0.09"}, {0, 0.214f, "0.21"}, {1, 0.42f, "1.42"}};
    for (const auto& [savedKm, pendingKm, shown] : cases) {
        SCOPED_TRACE(shown);
        SaveManager::SetDistanceDrivenKm(savedKm);
        DistanceMilestoneManager::ReportSessionDistanceKm(pendingKm);
        game->Run(0.5);
        const std::vector<std::string> hud = CanvasQuery::VisibleTexts();
        EXPECT_THAT(hud, Contains(ContainsRegex(fmt::format("^{} / [0-9]+ KM$", shown)))) << "the bar";
        // The pattern matches a lone distance such as "0.21 KM" but not the bar's "0.21 / 3 KM",
        // since a slash is not among its characters.
        EXPECT_THAT(hud, Not(Contains(ContainsRegex("^[0-9.,]+ KM$")))) << "and no other distance beside it";

        Pause();
        const std::vector<std::string> card = CanvasQuery::VisibleTexts();
        EXPECT_THAT(card, Contains(fmt::format("{} KM", shown))) << "the total";
        EXPECT_THAT(card, Contains(ContainsRegex(fmt::format("^{} / [0-9]+ KM$", shown)))) << "the next milestone";
        game->PressKey("Escape");
        game->UntilView("GameplayScreen");
    }
}

} // namespace
} // namespace tolvane
