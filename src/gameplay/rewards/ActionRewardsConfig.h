#pragma once

#include "engine/core/Json.h"

namespace tolvane {

/// The remote tuning of the gold that drifts, jumps and knocked-down props pay. Every member that the remote record
/// leaves out keeps its default.
struct ActionRewardsConfig {
    float DriftMinSpeedKmh = 30.0f;      // horizontal speed
    float DriftMinSlipAngle = 12.0f;     // degrees between heading and travel
    float DriftMaxSlipAngle = 85.0f;     // beyond it the car slides sideways or spins, which is no drift
    float DriftMinDuration = 0.4f;       // s the slide must last before it scores
    float DriftEndGrace = 0.25f;         // s without a slide before the drift ends
    float DriftPointsPerSecond = 100.0f; // at intensity 1
    float DriftMaxIntensity = 2.5f;      // at the widest angle and the intensity speed
    float DriftIntensitySpeedKmh = 120.0f;
    float DriftGoldPerPoint = 0.2f;
    int DriftGrantChunkGold = 5; // pending gold that is paid out during the drift; at least 1

    float AirMinSeconds = 0.5f; // s in the air before a jump scores
    float AirGoldPerSecond = 40.0f;
    float AirMaxRewardedSeconds = 6.0f;
    float AirTeleportResetDistance = 8.0f; // m in one physics step that can only mean the car was put elsewhere
    float AirMaxDropMeters = 30.0f;        // below the last ground; 0 or less for no limit

    int DestructibleGold = 50;                  // a knocked-down prop; 0 or less pays nothing
    int DestructibleChainMaxPaid = 5;           // knock-downs paid in one chain; 0 or less for all
    float DestructibleChainResetSeconds = 2.5f; // a longer gap starts a new chain

    void Describe(Fields& field);
};

} // namespace tolvane
