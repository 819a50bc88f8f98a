#pragma once

#include "ui/navigation/ScreenBase.h"

#include <vector>

namespace tolvane {

class EnhancedButton;
class SettingsOptionButton;
class Slider;
class Toggle;

/// The player's volumes, vibration and graphics presets. Each change is saved and applied at once, so that it is heard
/// and seen while the screen is open; the save reaches the disk when the screen is left by its Back button.
///
/// Opened from the pause screens and the garage with `GameUIManager::SwitchScreen<SettingsScreen>`, and returns to
/// whichever screen opened it. It keeps no state: the saved values are read again at every showing.
class SettingsScreen final : public ScreenBase {
public:
    Ref<Slider> masterVolumeSlider; // 0..1
    Ref<Slider> musicSlider;        // 0..1
    Ref<Slider> sfxSlider;          // 0..1
    Ref<Toggle> vibrationToggle;
    Ref<EnhancedButton> backButton;
    /// The position in each row is the preset index: Low, Medium, High, Ultra. Missing buttons are skipped.
    std::vector<Ref<SettingsOptionButton>> resolutionOptions;
    std::vector<Ref<SettingsOptionButton>> shadowOptions;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;

    void OnMasterVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);
    void OnSfxVolumeChanged(float value);
    void OnVibrationChanged(bool on);
    void OnResolutionClicked(SettingsOptionButton& option);
    void OnShadowClicked(SettingsOptionButton& option);
    void OnBackClicked();
    void HighlightRows();
};

} // namespace tolvane
