#pragma once

#include "foundation/singletons/SingletonComponent.h"

#include <string_view>

namespace tolvane {

/// Puts the saved settings into effect. The static operations work without the component, which applies the settings
/// when it starts and after a reset of the save. Whatever is missing is skipped.
class SettingsApplier final : public SingletonComponent<SettingsApplier> {
public:
    static constexpr std::string_view SfxVolumeParam = "volume";
    static constexpr float MutedDecibels = -80.0f;

    /// Volumes, vibration and graphics. Cheap enough for every step of a slider.
    static void ApplySettings();
    /// For the cars' sounds only; SFXManager has a volume of its own.
    static void ApplySfxVolume(float volume);
    static void ApplyGraphicsSettings();
    /// A negative preset leaves the AdaptiveResolutionController in charge; any other stops it.
    static void ApplyResolution(int savedPreset);
    /// Takes 0..3.
    static void ApplyShadowQuality(int preset);

private:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace tolvane
