#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

namespace tolvane {

/// The tuning of the nitro boost, a built-in settings asset.
struct NitroConfig : SingletonSettingsAsset<NitroConfig> {
    float nitroDuration = 5.0f;      // s of boost per charge
    float groundThrustAccel = 12.0f; // m/s², forward while grounded
    float maxBoostSpeed = 90.0f;     // m/s along the level forward direction, where the thrust reaches 0
    float maxSpeedFalloff = 10.0f;   // m/s below `maxBoostSpeed` where the thrust starts to fade
    float landingDamp = 8.0f;        // rad/s², the most spin taken away on landing

    float NitroDuration() const { return nitroDuration; }
    float GroundThrustAccel() const { return groundThrustAccel; }
    float MaxBoostSpeed() const { return maxBoostSpeed; }
    float MaxSpeedFalloff() const { return maxSpeedFalloff; }
    float LandingDamp() const { return landingDamp; }
};

} // namespace tolvane
