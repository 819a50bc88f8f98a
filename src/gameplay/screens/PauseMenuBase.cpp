/*
 * Carries the shared life of a pause menu: overlays are set aside before it shows, and their fate
 * is decided when it hides. The handlers don't touch the overlays; they leave a flag or ask the
 * manager to navigate, and `OnHidden` reads the flags to tell a detour to settings, a return to
 * the game and a departure for the garage apart.
 */
#include "gameplay/screens/PauseMenuBase.h"

#include "gameplay/screens/SettingsScreen.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

#include <utility>

namespace tolvane {

void PauseMenuBase::OnCreate() {
    ScreenBase::OnCreate();
    for (const Ref<EnhancedButton>& resume : {backButton, continueButton}) {
        ListenToClicks(resume, this, &PauseMenuBase::OnResumeClicked);
    }
    ListenToClicks(settingsButton, this, &PauseMenuBase::OnSettingsClicked);
    ListenToClicks(homeButton, this, &PauseMenuBase::OnHomeClicked);
}

void PauseMenuBase::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {backButton, continueButton, settingsButton, homeButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
    ScreenBase::OnDestroy();
}

void PauseMenuBase::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    // Also runs on the way back from settings, when overlays from the first opening are still
    // remembered.
    _suppressedOverlays.SetAside();
}

void PauseMenuBase::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    // The settings screen that this opened keeps the menu's state, and goes back here.
    if (std::exchange(_openingSettings, false)) {
        return;
    }
    // Runs before the restore, so a derived menu can set the game going again before any overlay
    // reappears.
    OnMenuClosed();
    // Reading the flag also clears it, so the next closing counts as a resume unless Home is
    // chosen again.
    if (std::exchange(_leavingToMenu, false)) {
        _suppressedOverlays.Forget();
    } else {
        _suppressedOverlays.Restore();
    }
}

void PauseMenuBase::OnResumeClicked() {
    if (const Ref<GameUIManager> ui = RequireManager()) {
        ui->Back();
    }
}

void PauseMenuBase::OnSettingsClicked() {
    const Ref<GameUIManager> ui = RequireManager();
    // Without a settings screen nothing switches, and the flag would keep the menu's state after Resume.
    if (const Ref<SettingsScreen> settings = ui ? ui->GetScreen<SettingsScreen>() : nullptr) {
        _openingSettings = true;
        ui->SwitchScreen(settings);
    }
}

void PauseMenuBase::NoteLeavingForGarage() {
    // Must be set before the menu hides, since `OnHidden` picks between forgetting and restoring
    // by it.
    _leavingToMenu = true;
    MainMenuSceneLoader::NoteReopenFromPause();
}

} // namespace tolvane
