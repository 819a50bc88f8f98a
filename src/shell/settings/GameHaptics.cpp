/*
 * Asks the registered device for its light impact, and does nothing when none is registered.
 */
#include "shell/settings/GameHaptics.h"

#include "engine/core/Provider.h"
#include "services/device/Device.h"

namespace tolvane::GameHaptics {

void PlayCrash() {
    if (Device* device = Provider<Device>::Find()) {
        device->PlayHaptic(HapticPreset::LightImpact);
    }
}

} // namespace tolvane::GameHaptics
