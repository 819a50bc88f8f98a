#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

#include <memory>

namespace tolvane {

class ObjectTemplate;

/// The settings of online play: the networked templates that the game spawns, the character shown for other players,
/// the driver's level of detail, the keep-alive budget during full-screen ads and the tuning of other players' cars.
class MultiplayerConfig final : public SingletonSettingsAsset<MultiplayerConfig> {
public:
    static constexpr int MaxPlayers = 16;
    static constexpr int MaxRoomNameChars = 16;
    static constexpr int MaxPasswordChars = 12;

    std::shared_ptr<ObjectTemplate> playerAvatarTemplate;
    std::shared_ptr<ObjectTemplate> vehicleTemplate;
    std::shared_ptr<ObjectTemplate> sessionArbiterTemplate;
    std::shared_ptr<ObjectTemplate> remoteCharacterTemplate;
    float driverIkDisableDistance = 40.0f; // m
    float driverHideDistance = 120.0f;     // m
    int adKeepAliveBackgroundMs = 300000;
    bool deadReckoningEnabled = true;
    float drMaxExtrapolationSeconds = 0.3f;
    float drExtrapolationBias = 0.0f;
    float drStaleFreezeSeconds = 0.75f;
    float drStaleVelocityHalfLife = 0.35f;
    float drStationaryEnterSpeed = 0.5f;
    float drStationaryExitSpeed = 0.9f;
    float drStationaryAngularThreshold = 0.15f;
    float drDriftPathCurvatureFactor = 0.65f;
    float drBrakeExtrapolationScale = 0.5f;
    float drGroundVerticalSlopeFactor = 0.7f;
    float drMaxRotationExtrapolationSeconds = 0.2f;
    float drPositionHalfLifeSmall = 0.09f;
    float drPositionHalfLifeLarge = 0.035f;
    float drSmallErrorMeters = 0.25f;
    float drLargeErrorMeters = 1.5f;
    float drRotationHalfLife = 0.06f;
    float drMaxRotationCorrectionRate = 720.0f;
    float drCorrectionSpeedFactor = 0.35f;
    float drCorrectionSpeedBonus = 2.0f;
    float drSnapBaseDistance = 8.0f;
    float drSnapSpeedFactor = 0.6f;
    float drProximityDampNear = 3.0f;
    float drProximityDampFar = 8.0f;
};

} // namespace tolvane
