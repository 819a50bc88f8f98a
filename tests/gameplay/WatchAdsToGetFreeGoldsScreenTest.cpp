/*
 * Plays the free-gold screen from opening to leaving, once for each way a rewarded ad can end. The
 * parameter sets the ad outcome before the game starts; the test then compares the gold balance,
 * the message shown and the banner rectangle with what that outcome should give. A separate test
 * covers leaving from the garage.
 */
#include "gameplay/screens/WatchAdsToGetFreeGoldsScreen.h"

#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

/// The free-gold screen, reached from the HUD's gold counter in the city.
class FreeGoldJourney : public JourneyTest {
protected:
    void OpenFromHud() {
        StartInCity();
        CloseRating();
        game->Click("goldButton");
        game->UntilView("WatchAdsToGetFreeGoldsScreen", 3.0);
    }

    bool ShowsMrec() const { return !game->Find("adRectangle").empty(); }
};

struct AdCase {
    AdOutcome outcome;
    bool granted;
    // Defaults to true, so only the outcomes that deliver no ad at all need to name it.
    bool fills = true; // the MREC too
};

class FreeGoldOutcomes : public FreeGoldJourney, public testing::WithParamInterface<AdCase> {};

TEST_P(FreeGoldOutcomes, AWatchedAdPaysTheAmountShownAndTheScreenStaysForMore) {
    // Set before the game is started by OpenFromHud.
    options.adOutcome = GetParam().outcome;
    OpenFromHud();
    EXPECT_TRUE(game->ShowsText("100"));
    // When no fill is expected, this waits out the full 2 s to show that the rectangle stays away.
    EXPECT_EQ(game->RunUntil([&] { return ShowsMrec(); }, 2.0), GetParam().fills);
    const int before = SaveManager::Gold();

    game->Click("claimButton");
    const bool granted = GetParam().granted;
    ASSERT_TRUE(
        game->RunUntil([&] { return game->ShowsText(granted ? "+100 G" : "Rewarded ad was not completed"); }, 10.0));
    // A skipped ad fills but pays nothing, so the balance must be unchanged.
    EXPECT_EQ(SaveManager::Gold(), before + (granted ? 100 : 0));
    // Time for the screen to close by itself, which it must not do after a claim.
    game->Run(1.0);
    EXPECT_TRUE(game->ShowsView("WatchAdsToGetFreeGoldsScreen"));

    game->Click("skipButton");
    game->UntilView("GameplayScreen", 3.0);
    EXPECT_TRUE(game->RunUntil([&] { return !ShowsMrec(); }, 2.0));
}

INSTANTIATE_TEST_SUITE_P(Each, FreeGoldOutcomes,
                         testing::Values(AdCase{AdOutcome::Instant, true}, AdCase{AdOutcome::House, true},
                                         AdCase{AdOutcome::Skip, false}, AdCase{AdOutcome::NoFill, false, false},
                                         AdCase{AdOutcome::Fail, false, false}));

TEST_F(FreeGoldJourney, SkipInTheGarageLeadsToTheMainMenu) {
    StartInGarage();
    GameUIManager::Instance()->SwitchScreen<WatchAdsToGetFreeGoldsScreen>(false);
    game->UntilView("WatchAdsToGetFreeGoldsScreen", 3.0);
    game->Click("skipButton");
    game->UntilView("MainMenuScreen", 3.0);
}

} // namespace
} // namespace tolvane
