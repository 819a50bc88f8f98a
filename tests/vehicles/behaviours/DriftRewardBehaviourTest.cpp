/*
 * Slides a car at a set angle and speed and checks when a drift starts, scores, pays and ends. The
 * fixture keeps what the drift events report, and the inherited payment record shows what gold
 * went out, so the two can be compared. A test sets the motion with Glide, lets time pass with
 * RunFor and then reads both. The listeners belong to one car, so a test that spawns another has
 * to call Listen again.
 */
#include "CarBehaviourTest.h"

#include "gameplay/rewards/ActionRewardsConfig.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"

namespace tolvane {
namespace {

using testing::Each;
using testing::Field;
using testing::Ge;

class DriftRewardBehaviourTest : public CarBehaviourTest {
protected:
    // Drift() goes through car, so the base class has to have spawned one before this body runs.
    DriftRewardBehaviourTest() { Listen(); }

    void Listen() {
        DriftRewardBehaviour& drift = Drift();
        drift.DriftStarted.Add([this] { ++started; });
        drift.DriftScoreChanged.Add([this](int points, int gold) { lastScore = {points, gold}; });
        drift.DriftEnded.Add([this](int points, int gold) { ended.push_back({points, gold}); });
    }

    DriftRewardBehaviour& Drift() const { return *car->driftRewardBehaviour; }

    /// The points of a second of drifting at that slip angle and speed, as the record's defaults score it.
    static float PointsPerSecond(float slipAngle, float speedKmh) {
        const ActionRewardsConfig tuning;
        // Angle and speed each become a fraction of their range and count equally. Halfway in both
        // gives (0.5 + 0.5) / 2 = 0.5, so a greatest intensity of 3 would score 1 + 2 * 0.5 = 2
        // times the base rate. Nothing is clamped, so pass only values within both ranges.
        const float angle =
            (slipAngle - tuning.DriftMinSlipAngle) / (tuning.DriftMaxSlipAngle - tuning.DriftMinSlipAngle);
        const float speed =
            (speedKmh - tuning.DriftMinSpeedKmh) / (tuning.DriftIntensitySpeedKmh - tuning.DriftMinSpeedKmh);
        return tuning.DriftPointsPerSecond * (1.0f + (tuning.DriftMaxIntensity - 1.0f) * (angle + speed) / 2.0f);
    }

    int started = 0;
    std::pair<int, int> lastScore;
    // A list and not just the last pair, so that a drift that ended twice would show in its size.
    std::vector<std::pair<int, int>> ended;
};

TEST_F(DriftRewardBehaviourTest, ASlideScoresOnceItHasHeldAndPaysItsGoldInChunksAndTheRestAtTheEnd) {
    Hover();
    Glide(0.0f, 30.0f, 60.0f, true);
    RunFor(0.38);
    EXPECT_EQ(started, 0) << "a slide scores only after 0.4 s";
    EXPECT_FALSE(Drift().IsDrifting());
    RunFor(0.04);
    EXPECT_EQ(started, 1);

    RunFor(2.0);
    ASSERT_FALSE(payments.empty());
    EXPECT_THAT(payments, Each(Field(&Payment::source, RewardSource::Drift)));
    EXPECT_THAT(payments, Each(Field(&Payment::amount, Ge(5)))) << "paid in chunks";
    const float points = Drift().CurrentDriftPoints();
    // The drift's time includes the 0.4 s that the slide had to hold, but those seconds score
    // nothing, hence the subtraction.
    EXPECT_NEAR(points, PointsPerSecond(30.0f, 60.0f) * (Drift().CurrentDriftTime() - 0.4f), 5.0f);
    // The event reports whole points, and the gold paid so far rather than the gold earned.
    EXPECT_EQ(lastScore, std::make_pair(static_cast<int>(points), Paid()));
    EXPECT_EQ(Drift().CurrentDriftGold(), Paid());

    Glide(0.0f, 0.0f, 60.0f, true);
    RunFor(0.3);
    ASSERT_EQ(ended.size(), 1u);
    const auto [finalPoints, gold] = ended.front();
    EXPECT_EQ(finalPoints, static_cast<int>(points));
    // The points were read before the car straightened up, so this also shows that the wait for
    // the end adds none. With 187 points, 187 * 0.2 = 37.4 would pay 37 gold.
    EXPECT_EQ(gold, static_cast<int>(points * 0.2f)) << "a fifth of a gold a point, less the fraction";
    EXPECT_EQ(Paid(), gold);
    EXPECT_EQ(SaveManager::Gold(), SaveManager::DefaultStartingGold() + gold);
    EXPECT_FALSE(Drift().IsDrifting());
    EXPECT_EQ(Drift().CurrentDriftTime(), 0.0f);
}

TEST_F(DriftRewardBehaviourTest, StraighteningUpForAMomentNeitherEndsTheDriftNorCountsAsDrifting) {
    Hover();
    Glide(0.0f, 40.0f, 70.0f, true);
    RunFor(1.0);
    ASSERT_TRUE(Drift().IsDrifting());

    const float time = Drift().CurrentDriftTime();
    Glide(0.0f, 0.0f, 70.0f, true);
    RunFor(0.24);
    EXPECT_TRUE(Drift().IsDrifting());
    // Exactly equal, as the drift's clock stands still while the car runs straight.
    EXPECT_EQ(Drift().CurrentDriftTime(), time);
    Glide(0.0f, 40.0f, 70.0f, true);
    RunFor(0.5);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(Drift().CurrentDriftTime(), time + 0.5f, 0.03f);

    Glide(0.0f, 0.0f, 70.0f, true);
    // The same straightening held for 0.3 s instead of 0.24 s does end the drift.
    RunFor(0.3);
    EXPECT_FALSE(Drift().IsDrifting());
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(DriftRewardBehaviourTest, DrivingStraightReversingCrawlingFlyingAndSpinningAreNoDrift) {
    struct Case {
        std::string_view what;
        float travelYaw;
        float speedKmh;
        bool grounded;
    };
    Hover();
    // A slide of 30 degrees at 60 km/h on the ground does score, so "too slow" and "in the air"
    // each change one thing about it.
    for (const Case& row : {Case{"straight", 0.0f, 120.0f, true}, Case{"reversing", 180.0f, 40.0f, true},
                            Case{"too slow", 30.0f, 29.0f, true}, Case{"in the air", 30.0f, 60.0f, false},
                            Case{"sideways", 88.0f, 60.0f, true}, Case{"barely turning", 11.0f, 90.0f, true}}) {
        Glide(0.0f, row.travelYaw, row.speedKmh, row.grounded);
        RunFor(1.5);
        EXPECT_EQ(started, 0) << row.what;
    }
    EXPECT_THAT(payments, Each(Field(&Payment::source, RewardSource::Airtime))) << "the flight was a jump";
}

TEST_F(DriftRewardBehaviourTest, OnlyWholeGoldIsPaidAndTheEndTellsWhatWasPaid) {
    struct Case {
        std::string_view tuning;
        int chunk; // gold in each payment
    };
    // The first row pays one gold at a time when the chunk is 0. The second earns less than one
    // whole gold in its second of scoring, so no payment is made at all, not even one of 0.
    for (const Case& row : {Case{R"({"DriftGrantChunkGold": 0})", 1}, Case{R"({"DriftGoldPerPoint": 0.002})", 0}}) {
        UseFallback("ActionRewardsConfig", row.tuning);
        SpawnCar();
        started = 0;
        ended.clear();
        payments.clear();
        Listen();
        Hover();
        Glide(0.0f, 30.0f, 60.0f, true);
        RunFor(1.4);
        Glide(0.0f, 0.0f, 60.0f, true);
        RunFor(0.3);

        ASSERT_EQ(ended.size(), 1u) << row.tuning;
        EXPECT_EQ(ended.front().second, Paid()) << row.tuning;
        EXPECT_THAT(payments, Each(Field(&Payment::amount, row.chunk))) << row.tuning;
        // Each() also holds for an empty list, so whether there were payments is checked
        // separately.
        EXPECT_EQ(payments.empty(), row.chunk == 0) << row.tuning;
    }
}

} // namespace
} // namespace tolvane
