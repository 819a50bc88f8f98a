/*
 * Drives the car through the city and checks what a drift, a jump and a plain straight pay. The
 * fixture listens on two sides: to the car's reward behaviours, which say when a drift or jump has
 * ended and what it earned, and to the save, which says what gold came in. Each test compares the
 * two, and the paying ones also look for the matching line in the analytics journal.
 */
#include "engine/storage/Files.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/rewards/ActionRewardsConfig.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {
namespace {

using testing::ContainsRegex;

/// The city as the player finds it, the car driven by keys to where the city offers a drift, a jump or a straight.
/// Every gold that comes in is kept with the source that was reported just before it.
class ActionRewardsTest : public JourneyTest {
protected:
    struct Payment {
        RewardSource source;
        int amount;
    };

    void SetUp() override {
        StartInCity();
        SetRatingAside();
        RewardSourceReporter::OnReported.Add([this](RewardSource source) { _reported = source; });
        // The source is reported before the gold is added, so it waits in _reported until the
        // payment comes. Taking it with exchange resets it to None; otherwise gold that came in
        // without a report would be booked under the previous source.
        SaveManager::OnGoldsAdded.Add(
            [this](int amount) { payments.push_back({std::exchange(_reported, RewardSource::None), amount}); });
        MainVehicleBehaviour& car = *game->Car();
        car.driftRewardBehaviour->DriftEnded.Add([this](int points, int gold) { drifts.push_back({points, gold}); });
        car.airtimeRewardBehaviour->AirEnded.Add([this](float seconds, int gold) { jumps.push_back({seconds, gold}); });
        game->Run(0.5);
    }

    int PaidBy(RewardSource source) const {
        int sum = 0;
        for (const Payment& payment : payments) {
            sum += payment.source == source ? payment.amount : 0;
        }
        return sum;
    }

    std::string Journal() const { return files::ReadText(dataFolder.Path() / "analytics.jsonl"); }

    std::vector<Payment> payments;
    std::vector<std::pair<int, int>> drifts;
    std::vector<std::pair<float, int>> jumps;

private:
    RewardSource _reported = RewardSource::None;
};

TEST_F(ActionRewardsTest, ADriftInTheYardPaysAFifthOfAGoldForEachPointOfIt) {
    DriftInTheYard();

    // Let go, the slide dies away; it pays on to its end.
    ASSERT_TRUE(game->RunUntil([&] { return !drifts.empty(); }, 3.0));
    int points = 0;
    int gold = 0;
    for (const auto& [driftPoints, driftGold] : drifts) {
        // The fraction is cut from each drift by itself, so the sum has to be built drift by
        // drift. At a fifth of a gold a point, two drifts of 104 points pay 20 each, 40 in all,
        // while 208 points in one drift would pay 41.
        EXPECT_EQ(driftGold,
                  static_cast<int>(static_cast<float>(driftPoints) * ActionRewardsConfig().DriftGoldPerPoint))
            << "a fifth of a gold a point, less the fraction";
        points += driftPoints;
        gold += driftGold;
    }
    EXPECT_GT(points, 200);
    EXPECT_EQ(PaidBy(RewardSource::Drift), gold) << "each payment is announced as the drift's";
    EXPECT_EQ(PaidBy(RewardSource::Airtime), 0);
    const auto [firstPoints, firstGold] = drifts.front();
    // The closing \b ends the number, so that an amount of 47 is not found in 470.
    EXPECT_THAT(Journal(), ContainsRegex("drift_reward_earned.*\"amount\":" + std::to_string(firstGold) + "\\b"));
    EXPECT_THAT(Journal(),
                ContainsRegex("drift_reward_earned.*\"drift_points\":" + std::to_string(firstPoints) + "\\b"));
}

TEST_F(ActionRewardsTest, AJumpOffTheBigKickerPaysFortyGoldForEachSecondInTheAirAfterTheFirstHalf) {
    game->Place(Pose::Facing({-565.0f, 0.0f, -40.0f}, 0.0f));
    game->Key("w", true);
    ASSERT_TRUE(game->RunUntil([&] { return !jumps.empty(); }, 15.0));
    game->Key("w", false);

    const auto [seconds, gold] = jumps.front();
    EXPECT_GT(seconds, 1.5f);
    // A flight of 2.0 seconds pays for 1.5 of them, which is 60 gold. The tolerance of one gold
    // leaves room for rounding to whole gold.
    EXPECT_NEAR(gold, 40.0f * (seconds - 0.5f), 1.0f);
    EXPECT_EQ(PaidBy(RewardSource::Airtime), gold);
    EXPECT_EQ(PaidBy(RewardSource::Drift), 0);
    EXPECT_THAT(Journal(), ContainsRegex("airtime_reward_earned.*\"amount\":" + std::to_string(gold) + "\\b"));
}

TEST_F(ActionRewardsTest, DrivingStraightDownTheRunwayPaysNothingButCountsItsKilometres) {
    game->Place("RunwayStart");
    const float before = DistanceMilestoneManager::LiveDistanceKm();
    Hold("w", 15.0);
    Hold(" ", 3.0);

    EXPECT_TRUE(drifts.empty());
    EXPECT_TRUE(jumps.empty());
    EXPECT_EQ(PaidBy(RewardSource::Drift) + PaidBy(RewardSource::Airtime), 0);
    // Only the difference counts, as the distance may not have started at zero.
    EXPECT_GT(DistanceMilestoneManager::LiveDistanceKm() - before, 0.4f);
}

} // namespace
} // namespace tolvane
