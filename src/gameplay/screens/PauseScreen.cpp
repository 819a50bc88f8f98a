/*
 * Freezes game time and sound as the menu opens and fills the milestone rows from the live
 * distance. Both are released through the base class's `OnMenuClosed` hook, which is skipped on
 * the way to settings, so the pause lasts through that detour. Each button first offers an
 * interstitial, then does its own work.
 */
#include "gameplay/screens/PauseScreen.h"

#include "engine/audio/SoundListener.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "monetization/ads/IAdService.h"
#include "shell/format/DistanceFormat.h"
#include "shell/scenes/CustomSceneManager.h"

#include <fmt/format.h>

namespace tolvane {

void PauseScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    RefreshProgressionRows();
    Time::SetScale(0.0f);
    SoundListener::SetPaused(true);
    PauseMenuBase::OnBeforeShowing(immediate, uiData);
    if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
        _pauseMrecShown = true;
        ads->ShowBanner(BannerPlacement::PauseMrec);
    } else {
        _pauseMrecShown = false;
    }
}

void PauseScreen::OnHidden(bool immediate) {
    // The banner comes down on every hide, including the one towards settings, and goes up again
    // when the menu returns. It is kept apart from the base call, which may return early.
    if (auto* ads = ServiceLocator::TryGetService<IAdService>(); ads && _pauseMrecShown) {
        ads->HideBanner(BannerPlacement::PauseMrec);
    }
    _pauseMrecShown = false;
    // The settings screen that this opened keeps the game paused; closing resumes it.
    PauseMenuBase::OnHidden(immediate);
}

void PauseScreen::RefreshProgressionRows() {
    // Read once, so that all fill bars are measured against the same distance.
    const float liveKm = DistanceMilestoneManager::LiveDistanceKm();
    for (int row = 0; row < static_cast<int>(progressionRows.size()); ++row) {
        const ProgressionRowView& view = progressionRows[row];
        // The row index is also the milestone's place in line: row 0 asks for the next one, row 1
        // for the one after.
        const DistanceMilestoneInfo info = DistanceMilestoneManager::GetUpcomingMilestone(row);
        if (view.fillImage) {
            const float threshold = static_cast<float>(info.thresholdKm);
            // The division is reached only for a valid milestone; 3 km towards 12 km fills 0.25,
            // and a distance past the threshold stays at 1. A row without a milestone is empty,
            // with a dash for its distance and no reward.
            view.fillImage->SetFillAmount(info.IsValid() ? std::clamp(liveKm / threshold, 0.0f, 1.0f) : 0.0f);
        }
        if (view.distanceText) {
            // Rounded as the HUD's bar is, so that the two never show one distance two ways.
            view.distanceText->SetText(
                info.IsValid()
                    ? fmt::format("<color={0}>{1}</color> / {2} KM", DrivenDistanceHex,
                                  DistanceFormat::Km(DistanceMilestoneManager::LiveDistanceKmExact()), info.thresholdKm)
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
    PauseMenuBase::OnResumeClicked();
}

void PauseScreen::OnSettingsClicked() {
    ButtonInterstitial::TryShow("settings_open", "btn_settings_open");
    PauseMenuBase::OnSettingsClicked();
}

void PauseScreen::OnHomeClicked() {
    ButtonInterstitial::TryShow("back_to_garage", "btn_back_to_garage");
    // Done before the load is requested, so the garage doesn't start with time stopped and sound
    // paused. `OnMenuClosed` may set the same values again, which changes nothing.
    ResumeTimeAndAudio();
    // Comes before the load, so that if the menu hides because of it, the overlays are already
    // marked to be forgotten.
    NoteLeavingForGarage();
    if (const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance()) {
        scenes->LoadMainMenuScene();
    }
}

} // namespace tolvane
