/*
 * Checks how driven kilometres turn into gold milestones that pay once each. The saved distance
 * and the number of milestones claimed live in SaveManager, while kilometres driven but not yet
 * saved are reported to the manager separately. What is reached, pending or next follows from
 * comparing these figures with the table, so the tests set the distance, adjust the claimed count
 * where needed and then read the results. The last test looks at the configuration record alone.
 */
#include "gameplay/milestones/DistanceMilestoneManager.h"

#include "gameplay/milestones/MilestonesConfig.h"
#include "shell/ShellTest.h"
#include "shell/remoteconfig/VarnexConfig.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

using Milestones = DistanceMilestoneManager;

/// The built-in table: 1, 3, 5, 8, 12, 16, 20, 25 and 30 km for 500 to 4500 gold, then every 5 km for 5000.
class DistanceMilestoneManagerTest : public ShellTest {
protected:
    DistanceMilestoneManagerTest() { Milestones::Initialize(); }

    // Sets both halves of the live distance: Drive(14, 0.9f) means 14 km saved and 14.9 km live.
    static void Drive(int savedKm, float pendingKm = 0.0f) {
        SaveManager::SetDistanceDrivenKm(savedKm);
        Milestones::ReportSessionDistanceKm(pendingKm);
    }
};

TEST_F(DistanceMilestoneManagerTest, TheTableShapesTheStartOfAnEndlessRow) {
    const auto config = Milestones::Config();
    // Past the table the row goes on by the repeat step: index 20 lies twelve steps after index 8,
    // so 30 + 12 * 5 = 90 km.
    const std::tuple<int, int, int> row[] = {{0, 1, 500}, {4, 12, 2500}, {8, 30, 4500}, {9, 35, 5000}, {20, 90, 5000}};
    for (const auto& [index, km, gold] : row) {
        EXPECT_EQ(config->GetThresholdKm(index), km) << index;
        EXPECT_EQ(config->GetReward(index), gold) << index;
    }
    EXPECT_EQ(config->GetReward(-1), 0);

    Drive(12);
    // At 12 km five milestones are reached; with one claimed, four are pending and the 3 km one
    // pays next.
    SaveManager::SetDistanceMilestonesClaimed(1);
    EXPECT_EQ(Milestones::ReachedCount(), 5);
    EXPECT_EQ(Milestones::PendingCount(), 4);
    EXPECT_EQ(Milestones::NextPending().thresholdKm, 3);
    const int before = SaveManager::Gold();
    EXPECT_TRUE(Milestones::ClaimNextPendingWithAdBonus());
    EXPECT_EQ(SaveManager::Gold(), before + 3000) << "1000 three times over";
    EXPECT_EQ(Milestones::MilestonesClaimed(), 2);
    // The current milestone is the first one not reached, whatever is still unclaimed, and its
    // progress runs from zero, not from the 12 km before it.
    EXPECT_EQ(Milestones::CurrentMilestone().thresholdKm, 16);
    EXPECT_FLOAT_EQ(Milestones::CurrentProgress01(), 12.0f / 16.0f);
}

TEST_F(DistanceMilestoneManagerTest, WholeLiveKilometresPickTheMilestoneAndTheirFractionFillsTheWay) {
    Drive(14, 0.9f);
    SaveManager::SetDistanceMilestonesClaimed(5); // all up to 12 km
    const DistanceMilestoneInfo next = Milestones::LiveCurrentMilestone();
    EXPECT_EQ(next.thresholdKm, 16);
    EXPECT_EQ(Milestones::GetMilestoneStartKm(next), 12);
    EXPECT_FLOAT_EQ(Milestones::LiveCurrentProgress01(), 14.9f / 16.0f);
    EXPECT_EQ(Milestones::GetUpcomingMilestone(2).thresholdKm, 25);
    // Offsets count from the milestone ahead: 2 leads from 16 over 20 to 25, and a negative offset
    // is taken as 0.
    EXPECT_EQ(Milestones::GetUpcomingMilestone(-3).thresholdKm, 16);
    EXPECT_FALSE(Milestones::HasUncommittedReachedMilestone());

    Drive(15, 1.2f);
    EXPECT_TRUE(Milestones::HasUncommittedReachedMilestone()) << "16.2 km live reach what 15 saved don't";
    SaveManager::AddDistanceDriven(1);
    // The pending 1.2 km are dropped whole, so the result is 16.0 and not 17.2.
    EXPECT_FLOAT_EQ(Milestones::LiveDistanceKm(), 16.0f) << "what is saved is no longer pending";
}

TEST_F(DistanceMilestoneManagerTest, EachMilestonePaysOnceAlsoAcrossARestart) {
    Drive(3);
    const int before = SaveManager::Gold();
    EXPECT_TRUE(Milestones::ClaimNextPending());
    EXPECT_TRUE(Milestones::ClaimNextPending());
    EXPECT_FALSE(Milestones::ClaimNextPending()) << "5 km are not reached";
    EXPECT_EQ(SaveManager::Gold(), before + 1500);

    Restart();
    Milestones::Initialize();
    EXPECT_EQ(SaveManager::Gold(), before + 1500);
    EXPECT_FALSE(Milestones::HasPending());
    EXPECT_FALSE(Milestones::ClaimNextPending());
    EXPECT_EQ(SaveManager::Gold(), before + 1500);
    EXPECT_EQ(Milestones::CurrentMilestone().thresholdKm, 5);
}

TEST_F(DistanceMilestoneManagerTest, TheLargestDistanceEndsTheRowAndAScanThatCanNotEndIsToldOnce) {
    constexpr int Largest = std::numeric_limits<int>::max();
    Drive(Largest);
    // The count is asked for repeatedly, as a HUD would each frame, and the warning must still be
    // logged once.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Milestones::ReachedCount(), Milestones::MaxMilestonesPerPass) << "one pass claims so many at most";
    }
    EXPECT_EQ(log.Count("Reached-count scan hit the safety cap"), 1);

    SaveManager::SetDistanceMilestonesClaimed(Largest);
    EXPECT_EQ(Milestones::ReachedCount(), Largest);
    EXPECT_FALSE(Milestones::HasPending());
    EXPECT_EQ(Milestones::LiveCurrentMilestone().thresholdKm, Largest) << "it stays ahead, where the odometer stops";
    EXPECT_EQ(log.Count("Reached-count scan hit the safety cap"), 1);
}

TEST(MilestonesConfigTest, ConfiguredValuesSaturateInsteadOfWrapping) {
    const auto config = ParseFlagRecord<MilestonesConfig>(
        R"({"Milestones": [{"ThresholdKm": 2000000000, "RewardGold": 5}], "RepeatStepKm": 1000000000})");
    ASSERT_TRUE(config);
    // 2,000,000,000 + 1,000,000,000 does not fit an int, so the threshold stops at the largest
    // value instead of turning negative and counting as reached.
    EXPECT_EQ(config->GetThresholdKm(1), std::numeric_limits<int>::max());
    EXPECT_EQ(config->GetThresholdKm(5000), std::numeric_limits<int>::max());
    EXPECT_EQ(MilestonesConfig{}.GetThresholdKm(0), std::numeric_limits<int>::max()) << "an empty table reaches none";
}

} // namespace
} // namespace tolvane
