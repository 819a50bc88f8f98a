/*
 * Pairs each tuning value with its name, so that a `Fields` visitor can go through the config
 * without knowing its members.
 */
#include "gameplay/rewards/ActionRewardsConfig.h"

namespace tolvane {

void ActionRewardsConfig::Describe(Fields& field) {
    // The strings are the names the data is matched by, so changing one cuts the member off from
    // existing records and leaves it at its default. A new member needs its own line here for the
    // same reason.
    field("DriftMinSpeedKmh", DriftMinSpeedKmh);
    field("DriftMinSlipAngle", DriftMinSlipAngle);
    field("DriftMaxSlipAngle", DriftMaxSlipAngle);
    field("DriftMinDuration", DriftMinDuration);
    field("DriftEndGrace", DriftEndGrace);
    field("DriftPointsPerSecond", DriftPointsPerSecond);
    field("DriftMaxIntensity", DriftMaxIntensity);
    field("DriftIntensitySpeedKmh", DriftIntensitySpeedKmh);
    field("DriftGoldPerPoint", DriftGoldPerPoint);
    field("DriftGrantChunkGold", DriftGrantChunkGold);
    field("AirMinSeconds", AirMinSeconds);
    field("AirGoldPerSecond", AirGoldPerSecond);
    field("AirMaxRewardedSeconds", AirMaxRewardedSeconds);
    field("AirTeleportResetDistance", AirTeleportResetDistance);
    field("AirMaxDropMeters", AirMaxDropMeters);
    field("DestructibleGold", DestructibleGold);
    field("DestructibleChainMaxPaid", DestructibleChainMaxPaid);
    field("DestructibleChainResetSeconds", DestructibleChainResetSeconds);
}

} // namespace tolvane
