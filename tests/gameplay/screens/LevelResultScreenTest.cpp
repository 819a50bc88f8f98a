/*
 * Opens the level result screen with chosen result data and checks which buttons, titles and texts
 * come up. The fixture builds the screen once for each test, and Open switches to it through the
 * UI manager and lets a tenth of a second run before anything is read. Visibility is looked up by
 * object name on the canvas, while texts are read from the screen's own label fields.
 */
#include "gameplay/screens/LevelResultScreen.h"
#include "content/screens/LevelResultScreenLayout.h"
#include "content/screens/RuntimeUiTemplates.h"
#include "content/screens/Views.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Label.h"
#include "support/CanvasTest.h"
#include "ui/navigation/GameUIManager.h"

#include <limits>

namespace tolvane {
namespace {

using namespace kit;

/// The real layout on a canvas of its own, without an event manager or an ad service.
class LevelResultScreenTest : public CanvasTest {
protected:
    LevelResultScreenTest() {
        RegisterRuntimeUi();
        const auto manager = MakeUi(ui.Object());
        screen = BuildLevelResultScreen(manager);
        Show();
    }

    // The data is moved into the switch, and an empty UIData opens the screen without a result.
    void Open(UIData data) {
        GameUIManager::Instance()->SwitchScreen(screen, true, std::move(data));
        RunFor(0.1);
    }

    static bool Visible(std::string_view name) { return CanvasQuery::Find(name).has_value(); }
    static std::string TextOf(const Ref<Label>& label) { return label->PlainText(); }

    Ref<LevelResultScreen> screen;
};

TEST_F(LevelResultScreenTest, AmountsHaveThousandsSeparatorsAndAHugeRewardSaturates) {
    EXPECT_EQ(LevelResultScreen::FormatReward(12500), "+12,500");
    EXPECT_EQ(LevelResultScreen::FormatReward(7500), "+7,500");

    // The reward of Most - 10 plus 1000 does not fit an int, so the total stops at 2,147,483,647.
    // The tripled amount stops there too, while the multiplier label still says X3.
    constexpr int Most = std::numeric_limits<int>::max();
    Open(LevelResultData{true, Most - 10, 1000, 3, "TIME TRIAL"});
    EXPECT_EQ(screen->Total(), Most);
    EXPECT_EQ(TextOf(screen->totalRewardText), "+2,147,483,647");
    EXPECT_EQ(TextOf(screen->watchAdsButtonAdRewardText), "+2,147,483,647");
    EXPECT_EQ(TextOf(screen->watchAdsButtonAdMultiplierText), "X3");
}

TEST_F(LevelResultScreenTest, AWinOffersTheAdUnlessItPaysNoMoreAndAFailOffersRetry) {
    struct Case {
        LevelResultData data;
        bool watchAds;
        bool retry;
    };
    // The rows reopen the same screen, so what one row showed must be gone for the next: the last
    // one needs the win title of the first two hidden again.
    for (const Case& row : {Case{{true, 2000, 500, 3, "JUMP CHALLENGE"}, true, false},
                            Case{{true, 2000, 500, 1, "JUMP CHALLENGE"}, false, false},
                            Case{{false, 0, 500, 1, "TIME TRIAL"}, false, true}}) {
        Open(row.data);
        EXPECT_EQ(Visible("watchAdsButton"), row.watchAds) << row.data.adMultiplier;
        EXPECT_EQ(Visible("retryButton"), row.retry);
        EXPECT_EQ(Visible("winTitle"), row.data.win);
        EXPECT_EQ(TextOf(screen->eventNameText), row.data.eventName);
    }
}

TEST_F(LevelResultScreenTest, WithoutDataItShowsAFailOfNothingAndMissOutComesAfterThreeSeconds) {
    Open({});
    EXPECT_TRUE(Visible("failTitle"));
    EXPECT_TRUE(Visible("retryButton"));
    EXPECT_EQ(TextOf(screen->totalRewardText), "+0");
    EXPECT_FALSE(Visible("missOutButton"));
    // With the 0.1 seconds from Open this makes 2.9, just short of three; the next 0.4 makes 3.3.
    RunFor(2.8);
    EXPECT_FALSE(Visible("missOutButton"));
    RunFor(0.4);
    EXPECT_TRUE(Visible("missOutButton"));

    // With nobody to pay, a choice goes back to the HUD's screen, which this scene lacks: it stays resolved.
    Click(CanvasQuery::Find("missOutButton")->center);
    EXPECT_TRUE(screen->IsResolved());
}

TEST_F(LevelResultScreenTest, AnAdThatIsNotGrantedLeavesTheChoiceOpenWithAToast) {
    Open(LevelResultData{true, 2000, 500, 3, "JUMP CHALLENGE"});
    Click(CanvasQuery::Find("watchAdsButton")->center); // there is no ad service here
    // The failed ad must hand the choice back: neither resolved nor waiting, with the button ready
    // to be pressed again.
    RunFor(0.5);
    EXPECT_FALSE(screen->IsResolved());
    EXPECT_FALSE(screen->IsAwaitingAd());
    EXPECT_TRUE(screen->watchAdsButton->Interactable());
    EXPECT_THAT(CanvasQuery::VisibleTexts(), testing::Contains("Rewarded ad was not completed"));
    EXPECT_TRUE(log.Contains("[LevelResultScreen] Rewarded ad error"));
}

} // namespace
} // namespace tolvane
