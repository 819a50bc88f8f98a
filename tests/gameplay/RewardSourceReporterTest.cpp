/*
 * Checks that the reporter broadcasts only for a real source with a positive amount, and that a
 * remote record overrides just the settings it names. The first test turns the broadcasts of three
 * events into text in one shared list, so that what was let through and in which order can be
 * compared in one step. The second parses a record directly and needs no engine fixture.
 */
#include "gameplay/rewards/RewardSourceReporter.h"
#include "gameplay/rewards/ActionRewardsConfig.h"
#include "shell/remoteconfig/FlagRecord.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using RewardSourceReporterTest = EngineTest;

TEST_F(RewardSourceReporterTest, OnlyARealSourceAndARealAmountAreAnnounced) {
    std::vector<std::string> heard;
    // The source is written as its number, so renumbering RewardSource breaks the expected
    // strings: Drift reads as 1 and Airtime as 2.
    RewardSourceReporter::OnReported.Add(
        [&](RewardSource source) { heard.push_back(fmt::format("report {}", static_cast<int>(source))); });
    RewardSourceReporter::OnPendingPreview.Add([&](RewardSource source, int delta) {
        heard.push_back(fmt::format("preview {} {}", static_cast<int>(source), delta));
    });
    RewardSourceReporter::OnPendingCancelled.Add([&](RewardSource source, int amount) {
        heard.push_back(fmt::format("cancel {} {}", static_cast<int>(source), amount));
    });

    RewardSourceReporter::Report(RewardSource::None);
    RewardSourceReporter::ReportPending(RewardSource::None, 5);
    RewardSourceReporter::ReportPending(RewardSource::Airtime, 0);
    RewardSourceReporter::ReportPending(RewardSource::Airtime, -3);
    RewardSourceReporter::CancelPending(RewardSource::None, 5);
    RewardSourceReporter::CancelPending(RewardSource::Airtime, 0);
    // Checked before the valid calls, so that a broadcast from any of the six rejected ones can't
    // hide among theirs.
    EXPECT_TRUE(heard.empty());

    RewardSourceReporter::Report(RewardSource::Drift);
    RewardSourceReporter::ReportPending(RewardSource::Airtime, 7);
    RewardSourceReporter::CancelPending(RewardSource::Airtime, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"report 1", "preview 2 7", "cancel 2 7"}));
}

TEST(ActionRewardsConfigTest, ARemoteRecordChangesOnlyWhatItNames) {
    // The integer 55 fills a float member; the four values after it are defaults that the record
    // leaves alone.
    const ActionRewardsConfig config = *ParseFlagRecord<ActionRewardsConfig>(R"({"airgoldpersecond": 55})");
    EXPECT_EQ(config.AirGoldPerSecond, 55.0f) << "members are matched whatever their case";
    EXPECT_EQ(config.DriftGoldPerPoint, 0.2f);
    EXPECT_EQ(config.DriftGrantChunkGold, 5);
    EXPECT_EQ(config.AirMaxDropMeters, 30.0f);
    EXPECT_EQ(config.DestructibleChainResetSeconds, 2.5f);
}

} // namespace
} // namespace tolvane
