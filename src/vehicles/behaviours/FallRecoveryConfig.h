#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

namespace tolvane {

/// When a car or the walking character counts as fallen out of the world, a built-in settings asset.
struct FallRecoveryConfig : SingletonSettingsAsset<FallRecoveryConfig> {
    float fallThresholdY = -5.0f; // m of world height

    float FallThresholdY() const { return fallThresholdY; }

    /// The asset, or the defaults with an error, logged once, when there is none.
    static std::shared_ptr<const FallRecoveryConfig> ResolveOrDefault();
};

} // namespace tolvane
