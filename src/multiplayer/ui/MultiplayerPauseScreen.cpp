#include "multiplayer/ui/MultiplayerPauseScreen.h"

#include "engine/core/Log.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "gameplay/screens/SettingsScreen.h"
#include "monetization/ads/CommercialBreakCountdownOverlay.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

#include <algorithm>
#include <typeinfo>

namespace tolvane {
namespace {

template <class T>
bool IsExactly(const OverlayBase& overlay) {
    return typeid(overlay) == typeid(T);
}

} // namespace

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
    SuppressOverlays();
}

void MultiplayerPauseScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (std::exchange(_openingSettings, false)) {
        return;
    }
    if (_leavingToMenu) {
        _suppressedOverlays.clear();
    } else {
        RestoreOverlays();
    }
    _leavingToMenu = false;
}

void MultiplayerPauseScreen::SuppressOverlays() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (!ui) {
        return;
    }
    const auto remember = [this](OverlayBase& overlay) {
        if (std::ranges::find(_suppressedOverlays, Ref<OverlayBase>(&overlay)) == _suppressedOverlays.end()) {
            _suppressedOverlays.emplace_back(&overlay);
        }
    };
    for (const Ref<OverlayBase>& entry : ui->Overlays()) {
        OverlayBase* const overlay = entry.Get();
        if (!overlay || !overlay->ShowingOrShown() || IsExactly<CommercialBreakCountdownOverlay>(*overlay)) {
            continue;
        }
        if (IsExactly<MilestoneCompletedOverlay>(*overlay)) {
            static_cast<MilestoneCompletedOverlay*>(overlay)->ForceClose();
            remember(*overlay);
            continue;
        }
        overlay->Hide(true);
        if (!IsExactly<ClaimGoldMultiplierWithAdsOverlay>(*overlay)) {
            remember(*overlay);
        }
    }
}

void MultiplayerPauseScreen::RestoreOverlays() {
    for (const Ref<OverlayBase>& overlay : _suppressedOverlays) {
        if (overlay && overlay->ShouldRestoreAfterSuppression()) {
            overlay->Show(true, overlay->LastShownData());
        }
    }
    _suppressedOverlays.clear();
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
