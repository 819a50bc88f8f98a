#include "multiplayer/ui/MultiplayerPauseScreen.h"

#include "engine/core/Log.h"
#include "gameplay/screens/SettingsScreen.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

#include <utility>

namespace tolvane {

void MultiplayerPauseScreen::OnCreate() {
    ScreenBase::OnCreate();
    for (const Ref<EnhancedButton>& resume : {backButton, continueButton}) {
        if (resume) {
            resume->Clicked.Add(this, &MultiplayerPauseScreen::OnResumeClicked);
        }
    }
    if (settingsButton) {
        settingsButton->Clicked.Add(this, &MultiplayerPauseScreen::OnSettingsClicked);
    }
    if (homeButton) {
        homeButton->Clicked.Add(this, &MultiplayerPauseScreen::OnHomeClicked);
    }
}

void MultiplayerPauseScreen::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {backButton, continueButton, settingsButton, homeButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
    ScreenBase::OnDestroy();
}

void MultiplayerPauseScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    _suppressedOverlays.SetAside();
}

void MultiplayerPauseScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (std::exchange(_openingSettings, false)) {
        return;
    }
    if (_leavingToMenu) {
        _suppressedOverlays.Forget();
    } else {
        _suppressedOverlays.Restore();
    }
    _leavingToMenu = false;
}

void MultiplayerPauseScreen::OnResumeClicked() {
    if (const Ref<GameUIManager> ui = GameUIManager::Instance()) {
        ui->Back();
    }
}

void MultiplayerPauseScreen::OnSettingsClicked() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (const Ref<SettingsScreen> settings = ui ? ui->GetScreen<SettingsScreen>() : nullptr) {
        _openingSettings = true;
        ui->SwitchScreen(settings);
    }
}

void MultiplayerPauseScreen::OnHomeClicked() {
    _leavingToMenu = true;
    MainMenuSceneLoader::NoteReopenFromPause();
    const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance();
    if (!scenes) {
        Log::Error("[MultiplayerPause] No SceneManager available to return to the main menu.");
        return;
    }
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        multiplayer->NoteSessionEndReason("home_button");
    }
    scenes->LoadMainMenuScene();
}

} // namespace tolvane
