/*
 * Follows a milestone reward from its opening in the city to its payment, and checks what the HUD
 * shows before, during and after it. Most tests enter through ArriveHavingDriven, which saves a
 * distance in the garage before the city loads. From there they wait for the reward, interrupt it
 * or let its time run out, and compare the saved gold with the amount read beforehand. Options
 * such as the config server must be set before arriving, because arriving starts the game.
 */
#include "gameplay/milestones/MilestoneCompletedOverlay.h"

#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "shell/ConfigServer.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

/// The city with some kilometres already driven in earlier runs.
class MilestoneJourney : public JourneyTest {
protected:
    // The distance is saved before the city is entered, so milestones up to km are already due on
    // arrival. The half second after the click lets the rating popup go away.
    void ArriveHavingDriven(int km) {
        StartInGarage();
        SaveManager::SetDistanceDrivenKm(km);
        SaveManager::Save();
        DriveIntoCity();
        if (game->ShowsView("RateUsPopup")) {
            game->Click("closeButton");
            game->Run(0.5);
        }
    }

    static Ref<MilestoneCompletedOverlay> Reward() {
        return GameUIManager::Instance()->GetOverlayUI<MilestoneCompletedOverlay>();
    }
    bool RewardShown() const { return game->ShowsView("MilestoneCompletedOverlay"); }
    bool BarShown() const { return game->ShowsView("DriveDistanceMilestoneOverlay"); }
    bool SpeedometerShown() const { return !game->Find("speedometerArea").empty(); }
};

TEST_F(MilestoneJourney, AReachedMilestoneOpensByItselfPaysWhenItsTimeIsUpAndNeverAgain) {
    ArriveHavingDriven(1);
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 3.0));
    EXPECT_TRUE(game->ShowsText("500"));
    EXPECT_FALSE(BarShown()) << "the reward takes the bar's place";
    EXPECT_FALSE(SpeedometerShown());
    // Read while the reward is still up and unpaid, so the later difference is exactly this
    // payment.
    const int before = SaveManager::Gold();

    ASSERT_TRUE(game->RunUntil([&] { return !RewardShown(); }, 8.0));
    EXPECT_EQ(SaveManager::Gold(), before + 500);
    game->Run(0.5);
    EXPECT_TRUE(BarShown());
    EXPECT_TRUE(SpeedometerShown());
    EXPECT_TRUE(game->ShowsText("1.00 / 3 KM"));
    EXPECT_TRUE(game->ShowsText("1K"));

    for (int visit = 0; visit < 2; ++visit) {
        // The first visit goes home and drives back; the second calls Start and enters with
        // StartInCity. In both the claimed count stays at 1, and the kilometre already paid for
        // brings no second reward.
        visit == 0 ? GoHome() : Start();
        visit == 0 ? DriveIntoCity() : StartInCity();
        game->Run(3.0);
        EXPECT_FALSE(RewardShown()) << "visit " << visit;
        EXPECT_EQ(SaveManager::Gold(), before + 500);
        EXPECT_EQ(DistanceMilestoneManager::MilestonesClaimed(), 1);
    }
}

TEST_F(MilestoneJourney, AForceCloseLeavesTheRewardPendingAndBringsItAndTheBarBack) {
    ArriveHavingDriven(1);
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 3.0));
    const int before = SaveManager::Gold();

    Reward()->ForceClose(); // as the start of a timed event does
    // Closing by force pays nothing: the gold is unchanged and the milestone is still pending
    // straight afterwards.
    EXPECT_EQ(SaveManager::Gold(), before);
    EXPECT_TRUE(DistanceMilestoneManager::HasPending());
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 2.0)) << "once the HUD is free, it is offered again";
    // The second showing runs its full time and pays, so the two showings together bring 500 once.
    ASSERT_TRUE(game->RunUntil([&] { return BarShown() && !RewardShown(); }, 8.0));
    EXPECT_EQ(SaveManager::Gold(), before + 500);
    EXPECT_TRUE(SpeedometerShown());
}

TEST_F(MilestoneJourney, AForceCloseWithNothingLeftToClaimStillBringsTheBarBack) {
    ArriveHavingDriven(1);
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 3.0));
    // With the only pending milestone claimed behind the overlay's back, the close has no reward
    // to offer again, and the bar must return instead.
    DistanceMilestoneManager::ClaimNextPending(); // claimed elsewhere meanwhile
    Reward()->ForceClose();
    ASSERT_TRUE(game->RunUntil([&] { return BarShown(); }, 2.0));
    EXPECT_FALSE(RewardShown());
}

TEST_F(MilestoneJourney, AScreenOpenedFromTheHudSetsTheRewardAndTheBarAsideUntilTheHudIsBack) {
    ArriveHavingDriven(1);
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 3.0));
    const int before = SaveManager::Gold();
    game->Click("goldButton");
    game->UntilView("WatchAdsToGetFreeGoldsScreen", 3.0);
    game->Run(0.5);
    EXPECT_FALSE(RewardShown());
    EXPECT_FALSE(game->ShowsText("MILESTONE REACHED"));
    EXPECT_FALSE(game->ShowsText("NEXT MILESTONE"));
    // The reward pays within eight seconds when left alone, so a countdown still running behind
    // the screen would show up in the gold.
    game->Run(8.0);
    EXPECT_EQ(SaveManager::Gold(), before) << "its time stood still";

    game->Click("skipButton");
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 3.0));
}

TEST_F(MilestoneJourney, AnEmptyTableShowsNoMilestoneRatherThanOneAtTheEndOfNumbers) {
    // The server answers with a table that has no milestones. It is a local of the test so that it
    // outlives every request the game makes here.
    const ConfigServer server({{"evaluate-batch", {.body = R"({"features":{"MilestonesConfig":{"Milestones":[]}}})"}}});
    options.configUrl = server.Url();
    options.configEnvironment = "live";
    log.Clear();
    ArriveHavingDriven(4);
    game->Run(2.0);
    EXPECT_FALSE(RewardShown());
    // This is the largest int with its thousands grouped, the text a threshold at the end of the
    // range would give.
    EXPECT_FALSE(game->ShowsText("2,147,483,647"));
    EXPECT_FALSE(game->ShowsText("NEXT MILESTONE")) << "the bar's content is off";
    EXPECT_FALSE(DistanceMilestoneManager::LiveCurrentMilestone().IsValid());
}

TEST_F(MilestoneJourney, TheLargestDistanceASaveHoldsIsShownAsItIs) {
    StartInGarage();
    // Both the claimed count and the distance sit at the top of int, so adding to either in int
    // arithmetic would overflow. A float would round 2147483647 to 2147483648, so the exact digits
    // expected below also rule out a detour through float.
    SaveManager::SetDistanceMilestonesClaimed(std::numeric_limits<int>::max());
    SaveManager::SetDistanceDrivenKm(std::numeric_limits<int>::max());
    DriveIntoCity();
    SetRatingAside();
    game->Run(2.0);
    EXPECT_TRUE(BarShown());
    EXPECT_TRUE(game->ShowsText("2,147,483,647.00 / 2,147,483,647 KM"));
    game->Click("pauseButton");
    game->UntilView("PauseScreen");
    EXPECT_TRUE(game->ShowsText("2,147,483,647.00 KM")) << "the total driven";
}

TEST_F(MilestoneJourney, AHugeConfiguredRewardSaturatesWhenTheAdMultipliesIt) {
    // Three times 2,000,000,000 is 6,000,000,000, far above the int limit of 2,147,483,647, so the
    // saved gold must stop at that limit instead of wrapping round.
    const ConfigServer server({{"evaluate-batch",
                                {.body = R"({"features":{"MilestonesConfig":{"Milestones":)"
                                         R"([{"ThresholdKm":1,"RewardGold":2000000000}],"RewardAdMultiplier":3}}})"}}});
    options.configUrl = server.Url();
    options.configEnvironment = "live";
    options.adOutcome = AdOutcome::Instant;
    ArriveHavingDriven(1);
    ASSERT_TRUE(game->RunUntil([&] { return RewardShown(); }, 3.0));
    game->UntilView("ClaimGoldMultiplierWithAdsOverlay", 2.0);
    // The key takes the offer, and with the instant ad outcome the multiplied reward is due
    // without a wait.
    game->PressKey("Return");
    ASSERT_TRUE(game->RunUntil([&] { return !RewardShown(); }, 5.0));
    EXPECT_EQ(SaveManager::Gold(), std::numeric_limits<int>::max());
}

} // namespace
} // namespace tolvane
