/*
 * Binds each control to a handler that writes the new value to SaveManager and then has
 * SettingsApplier apply the settings, with no confirm step between. Listeners are attached in
 * OnCreate and removed in OnDestroy, while OnBeforeShowing loads the saved values into the
 * controls. The preset rows are highlighted from the saved index, not from the click, so a handler
 * has to save before it highlights.
 */
#include "gameplay/screens/SettingsScreen.h"

#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"
#include "gameplay/screens/SettingsOptionButton.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "shell/save/SaveManager.h"
#include "shell/settings/SettingsApplier.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

// Visits the whole row, so the former choice is switched off in the same pass. A saved index of 2
// in a row of four turns 2 on and 0, 1 and 3 off; an index outside the row leaves none selected.
void Highlight(const std::vector<Ref<SettingsOptionButton>>& row, int savedIndex) {
    for (int index = 0; index < static_cast<int>(row.size()); ++index) {
        if (row[index]) {
            row[index]->SetSelected(index == savedIndex);
        }
    }
}

} // namespace

void SettingsScreen::OnCreate() {
    ScreenBase::OnCreate();
    const auto bindSlider = [this](const Ref<Slider>& slider, void (SettingsScreen::*handler)(float)) {
        if (slider) {
            slider->ValueChanged.Add(this, handler);
        }
    };
    bindSlider(masterVolumeSlider, &SettingsScreen::OnMasterVolumeChanged);
    bindSlider(musicSlider, &SettingsScreen::OnMusicVolumeChanged);
    bindSlider(sfxSlider, &SettingsScreen::OnSfxVolumeChanged);
    if (vibrationToggle) {
        vibrationToggle->ValueChanged.Add(this, &SettingsScreen::OnVibrationChanged);
    }
    ListenToClicks(backButton, this, &SettingsScreen::OnBackClicked);
    const auto bindRow = [this](const std::vector<Ref<SettingsOptionButton>>& row,
                                void (SettingsScreen::*handler)(SettingsOptionButton&)) {
        // Empty slots are counted too, so a missing button does not shift the presets behind it:
        // with slot 1 empty, the button in slot 2 still saves 2.
        for (int index = 0; index < static_cast<int>(row.size()); ++index) {
            if (row[index]) {
                row[index]->Initialize(index);
                row[index]->Clicked.Add(this, handler);
            }
        }
    };
    bindRow(resolutionOptions, &SettingsScreen::OnResolutionClicked);
    bindRow(shadowOptions, &SettingsScreen::OnShadowClicked);
}

void SettingsScreen::OnDestroy() {
    for (const Ref<Slider>& slider : {masterVolumeSlider, musicSlider, sfxSlider}) {
        if (slider) {
            slider->ValueChanged.Remove(this);
        }
    }
    if (vibrationToggle) {
        vibrationToggle->ValueChanged.Remove(this);
    }
    if (backButton) {
        backButton->Clicked.Remove(this);
    }
    for (const auto* row : {&resolutionOptions, &shadowOptions}) {
        for (const Ref<SettingsOptionButton>& option : *row) {
            if (option) {
                option->Clicked.Remove(this);
            }
        }
    }
}

void SettingsScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    if (masterVolumeSlider) {
        // Set silently, here and below, so that loading a value does not come back through the
        // change handlers as an edit by the player.
        masterVolumeSlider->SetValueSilently(SaveManager::MasterVolume());
    }
    if (musicSlider) {
        musicSlider->SetValueSilently(SaveManager::MusicVolume());
    }
    if (sfxSlider) {
        sfxSlider->SetValueSilently(SaveManager::SfxVolume());
    }
    if (vibrationToggle) {
        vibrationToggle->SetOnSilently(SaveManager::Vibration());
    }
    HighlightRows();
}

void SettingsScreen::HighlightRows() {
    Highlight(resolutionOptions, SaveManager::ResolutionQuality());
    Highlight(shadowOptions, SaveManager::ShadowQuality());
}

void SettingsScreen::OnMasterVolumeChanged(float value) {
    SaveManager::SetMasterVolume(value);
    SettingsApplier::ApplySettings();
}

void SettingsScreen::OnMusicVolumeChanged(float value) {
    SaveManager::SetMusicVolume(value);
    SettingsApplier::ApplySettings();
}

void SettingsScreen::OnSfxVolumeChanged(float value) {
    SaveManager::SetSfxVolume(value);
    SettingsApplier::ApplySettings();
}

void SettingsScreen::OnVibrationChanged(bool on) {
    SaveManager::SetVibration(on);
    SettingsApplier::ApplySettings();
}

void SettingsScreen::OnResolutionClicked(SettingsOptionButton& option) {
    SaveManager::SetResolutionQuality(option.Index());
    SettingsApplier::ApplySettings();
    // Comes after the save, because the highlight is read back from SaveManager.
    HighlightRows();
}

void SettingsScreen::OnShadowClicked(SettingsOptionButton& option) {
    SaveManager::SetShadowQuality(option.Index());
    SettingsApplier::ApplySettings();
    HighlightRows();
}

void SettingsScreen::OnBackClicked() {
    ButtonInterstitial::TryShow("settings_back", "btn_settings_back");
    // The change handlers call nothing but setters and the applier; this is the one place on the
    // screen that calls Save.
    SaveManager::Save();
    // Without a manager the screen cannot go back, but the settings are still saved and applied.
    if (const Ref<GameUIManager> ui = RequireManager()) {
        ui->Back();
    }
    SettingsApplier::ApplySettings();
}

} // namespace tolvane
