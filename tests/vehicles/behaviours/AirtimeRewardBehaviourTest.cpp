/*
 * Checks when a flight starts to score, how its gold grows and when that gold is paid or
 * withdrawn. The car hovers with its controller off, and `Jump` and `Land` make flights by writing
 * the grounded flag and the velocity. The behaviour's own events fill `started`, `shown` and
 * `ended`, while the base class collects payments, previews and cancellations. The listeners
 * belong to one car, so a newly spawned one needs `Listen` and `Hover` again.
 */
#include "CarBehaviourTest.h"

#include "vehicles/behaviours/AirtimeRewardBehaviour.h"

namespace tolvane {
namespace {

class AirtimeRewardBehaviourTest : public CarBehaviourTest {
protected:
    AirtimeRewardBehaviourTest() {
        Listen();
        Hover();
    }

    void Listen() {
        AirtimeRewardBehaviour& air = Air();
        air.AirStarted.Add([this] { ++started; });
        air.AirTimeChanged.Add([this](float, int gold) { shown.push_back(gold); });
        air.AirEnded.Add([this](float seconds, int gold) { ended.push_back({seconds, gold}); });
    }

    AirtimeRewardBehaviour& Air() const { return *car->airtimeRewardBehaviour; }

    /// Touches down for a step, then flies for that long, falling at `sink` m/s.
    void Jump(double seconds, float sink = 0.0f) {
        Glide(0.0f, 0.0f, 60.0f, true);
        RunFor(0.05);
        // Gravity is off, so height changes only through this speed; `Glide` takes a climb, hence
        // the minus sign.
        Glide(0.0f, 0.0f, 60.0f, false, -sink);
        RunFor(seconds);
    }
    void Land() {
        Glide(0.0f, 0.0f, 60.0f, true);
        RunFor(0.05);
    }

    /// Gold for a flight of that many seconds, as the record's defaults pay it: 40 a second once half a second is up.
    static int GoldFor(float seconds) { return static_cast<int>(40.0f * (seconds - 0.5f)); }

    int started = 0;
    std::vector<int> shown;
    std::vector<std::pair<float, int>> ended;
};

TEST_F(AirtimeRewardBehaviourTest, AJumpScoresAfterHalfASecondShowsItsGoldAsItGrowsAndPaysItAllOnLanding) {
    Jump(0.48);
    EXPECT_EQ(started, 0);
    // Brings the flight to about 0.52 s, just past the threshold.
    RunFor(0.04);
    EXPECT_EQ(started, 1) << "it scores from the step in which it has flown half a second";
    EXPECT_TRUE(Air().IsAirborneRewarding());

    RunFor(1.5);
    // From 0.5 s to about 2.02 s there are some 15 tenths, plus the first showing.
    EXPECT_NEAR(static_cast<double>(shown.size()), 16.0, 1.0) << "once every tenth of a second";
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    // `previewed` adds up the announced increases, so they must sum to the latest total shown.
    EXPECT_EQ(previewed, shown.back()) << "the gold to come is announced as it grows";
    EXPECT_TRUE(payments.empty()) << "nothing is paid in the air";

    // Read before landing, to compare with what the landing reports and pays.
    const float seconds = Air().CurrentAirTime();
    const int due = Air().CurrentAirGold();
    Land();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FLOAT_EQ(ended.front().first, seconds);
    EXPECT_EQ(ended.front().second, due);
    EXPECT_NEAR(due, GoldFor(seconds), 1);
    EXPECT_EQ(payments, (std::vector<Payment>{{RewardSource::Airtime, due}}));
    EXPECT_FALSE(Air().IsAirborneRewarding());

    payments.clear();
    Jump(0.45);
    Land();
    EXPECT_EQ(started, 1) << "a hop is no jump";
    EXPECT_TRUE(payments.empty());
}

TEST_F(AirtimeRewardBehaviourTest, GoldStopsAccruingAfterSixSecondsAndBelowADeepDrop) {
    struct Case {
        std::string_view what;
        std::string_view tuning;
        double seconds;
        float sink; // m/s
        int gold;
    };
    // The first flight pays for 6 of its 6.5 s: 40 * 5.5 = 220. At 10 m/s, 30 m is used up after 3
    // s: 40 * 2.5 = 100. A limit of 0 switches the drop rule off, so the whole 4.5 s pays 160.
    // Even that fall is only 45 m of the 100 m below the car.
    for (const Case& row : {Case{"a long flight", "{}", 6.5, 0.0f, GoldFor(6.0f)},
                            Case{"a fall of 30 m", "{}", 4.5, 10.0f, GoldFor(3.0f)},
                            Case{"with no drop limit", R"({"AirMaxDropMeters": 0})", 4.5, 10.0f, GoldFor(4.5f)}}) {
        // Set before the spawn, because it applies to cars created afterwards.
        UseFallback("ActionRewardsConfig", row.tuning);
        SpawnCar();
        Listen();
        Hover();
        payments.clear();
        Jump(row.seconds, row.sink);
        Land();
        EXPECT_NEAR(Paid(), row.gold, 1) << row.what;
    }
}

TEST_F(AirtimeRewardBehaviourTest, ACarPutElsewhereLosesItsJumpUnpaidAndMustTouchDownBeforeTheNext) {
    Jump(1.5);
    ASSERT_GT(previewed, 0);
    Body().Teleport(Pose::Facing(Body().Position() + Vec3(0.0f, 0.0f, 20.0f), 0.0f));
    RunFor(0.05);
    EXPECT_EQ(cancelled, previewed) << "the announced gold is withdrawn";
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front().second, 0);

    // The car is still off the ground, long enough to score if the jump to a new place counted as
    // a take-off.
    RunFor(1.5);
    EXPECT_EQ(started, 1) << "a car dropped in mid-air has made no jump";
    Land();
    EXPECT_TRUE(payments.empty());

    // `Jump` touches down first, which makes this flight count again.
    Jump(1.0);
    EXPECT_EQ(started, 2);
    // Ends the flight in the air, so the landing that follows has nothing to pay.
    Air().NotifyExternalReset();
    Land();
    EXPECT_TRUE(payments.empty()) << "the HUD's recovery drops the jump too";
    EXPECT_EQ(ended.size(), 2u);

    Air().NotifyExternalReset();
    RunFor(0.1);
    EXPECT_EQ(ended.size(), 2u) << "a reset on the ground raises nothing";
}

} // namespace
} // namespace tolvane
