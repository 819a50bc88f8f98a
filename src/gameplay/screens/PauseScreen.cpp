#include "gameplay/screens/PauseScreen.h"

#include "engine/audio/SoundListener.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/screens/SettingsScreen.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "monetization/ads/IAdService.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

#include <fmt/format.h>
#include <utility>

namespace tolvane {

void PauseScreen::OnCreate() {
    ScreenBase::OnCreate();
    for (const Ref<EnhancedButton>& resume : {backButton, continueButton}) {
        if (resume) {
            resume->Clicked.Add(this, &PauseScreen::OnResumeClicked);
        }
    }
    if (homeButton) {
        homeButton->Clicked.Add(this, &PauseScreen::OnHomeClicked);
    }
    if (settingsButton) {
        settingsButton->Clicked.Add(this, &PauseScreen::OnSettingsClicked);
    }
}

void PauseScreen::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {backButton, continueButton, homeButton, settingsButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
}

void PauseScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    RefreshProgressionRows();
    Time::SetScale(0.0f);
    SoundListener::SetPaused(true);
    _suppressedOverlays.SetAside();
    if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
        _pauseMrecShown = true;
        ads->ShowBanner(BannerPlacement::PauseMrec);
    } else {
        _pauseMrecShown = false;
    }
}

void PauseScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (auto* ads = ServiceLocator::TryGetService<IAdService>(); ads && _pauseMrecShown) {
        ads->HideBanner(BannerPlacement::PauseMrec);
    }
    _pauseMrecShown = false;
    // The settings screen that this opened keeps the game paused, and goes back here.
    if (std::exchange(_openingSettings, false)) {
        return;
    }
    ResumeTimeAndAudio();
    if (std::exchange(_leavingToMenu, false)) {
        _suppressedOverlays.Forget();
    } else {
        _suppressedOverlays.Restore();
    }
}

void PauseScreen::RefreshProgressionRows() {
    const float liveKm = DistanceMilestoneManager::LiveDistanceKm();
    for (int row = 0; row < static_cast<int>(progressionRows.size()); ++row) {
        const ProgressionRowView& view = progressionRows[row];
        const DistanceMilestoneInfo info = DistanceMilestoneManager::GetUpcomingMilestone(row);
        if (view.fillImage) {
            const float threshold = static_cast<float>(info.thresholdKm);
            view.fillImage->SetFillAmount(info.IsValid() ? std::clamp(liveKm / threshold, 0.0f, 1.0f) : 0.0f);
        }
        if (view.distanceText) {
            view.distanceText->SetText(info.IsValid() ? fmt::format("<color={0}>{1:.1f}</color> / {2} KM",
                                                                    DrivenDistanceHex, liveKm, info.thresholdKm)
                                                      : std::string("-"));
        }
        if (view.rewardText) {
            view.rewardText->SetText(info.IsValid() ? fmt::format("{0} GOLD", info.rewardGold) : std::string());
        }
    }
}

void PauseScreen::ResumeTimeAndAudio() {
    Time::SetScale(1.0f);
    SoundListener::SetPaused(false);
}

void PauseScreen::OnResumeClicked() {
    ButtonInterstitial::TryShow("resume", "btn_resume");
    if (const Ref<GameUIManager> ui = RequireManager()) {
        ui->Back();
    }
}

void PauseScreen::OnSettingsClicked() {
    ButtonInterstitial::TryShow("settings_open", "btn_settings_open");
    const Ref<GameUIManager> ui = RequireManager();
    // Without a settings screen nothing switches, and the flag would keep the game paused after Resume.
    if (const Ref<SettingsScreen> settings = ui ? ui->GetScreen<SettingsScreen>() : nullptr) {
        _openingSettings = true;
        ui->SwitchScreen(settings, false, {});
    }
}

void PauseScreen::OnHomeClicked() {
    ButtonInterstitial::TryShow("back_to_garage", "btn_back_to_garage");
    ResumeTimeAndAudio();
    _leavingToMenu = true;
    MainMenuSceneLoader::NoteReopenFromPause();
    if (const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance()) {
        scenes->LoadMainMenuScene();
    }
}

} // namespace tolvane
