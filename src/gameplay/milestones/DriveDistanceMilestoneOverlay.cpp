/*
 * Draws the way to the next milestone as a bar with a distance text and a reward. Each frame while
 * shown, Refresh asks the manager for the live milestone, switches the content on or off, and then
 * updates the bar and whichever texts changed. A shared snap flag, set on showing and on switching
 * the content on, makes the bar jump to its place once before it glides again.
 */
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "shell/format/DistanceFormat.h"
#include "shell/format/GoldFormat.h"

namespace tolvane {

void DriveDistanceMilestoneOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    _live.snapNext = true;
}

void DriveDistanceMilestoneOverlay::OnFrame() {
    if (!ShowingOrShown()) {
        return;
    }
    try {
        Refresh();
    } catch (const std::exception& error) {
        Log::Error("[DriveDistanceMilestoneOverlay] Failed to refresh milestone display: {}", error.what());
        // Hides the content rather than leave old numbers up; the next frame tries again.
        SetContentOn(false);
    }
}

void DriveDistanceMilestoneOverlay::Refresh() {
    const DistanceMilestoneInfo milestone = DistanceMilestoneManager::LiveCurrentMilestone();
    // Over the HUD only: a screen opened from it, such as free gold, covers the bar.
    if (!milestone.IsValid() || MilestoneCompletedOverlay::IsOtherScreenActive()) {
        SetContentOn(false);
        return;
    }
    SetContentOn(true);
    const int target = milestone.thresholdKm;
    const int start = DistanceMilestoneManager::GetMilestoneStartKm(milestone);
    const float live = DistanceMilestoneManager::LiveDistanceKm();
    // The bar covers only the stretch from the previous milestone: from 10 to 20 km, a live 12.5
    // gives 0.25. An empty stretch gives 0 instead of a division by zero.
    const float span = static_cast<float>(target) - static_cast<float>(start);
    const float fill = span > 0.0f ? math::Clamp01((live - static_cast<float>(start)) / span) : 0.0f;

    if (fillImage) {
        if (std::exchange(_live.snapNext, false)) {
            fillImage->SetFillAmount(fill);
            // Drops the speed of the earlier glide, which would otherwise push the bar on from its
            // new place.
            _live.fillVelocity = 0.0f;
        } else {
            fillImage->SetFillAmount(math::SmoothDamp(fillImage->FillAmount(), fill, _live.fillVelocity, fillSmoothTime,
                                                      Time::UnscaledDelta()));
        }
    }
    const double shown = std::min(static_cast<double>(live), static_cast<double>(target));
    const std::int64_t hundredths = DistanceFormat::Hundredths(shown);
    // Refresh runs every frame, so the string is built only when the shown hundredths or the
    // target differ.
    if (progressText && (hundredths != _live.shownHundredths || target != _live.shownTargetKm)) {
        _live.shownHundredths = hundredths;
        _live.shownTargetKm = target;
        progressText->SetText(DistanceFormat::Km(shown) + " / " + DistanceFormat::KmTarget(target) + " KM");
    }
    if (rewardAmountText && milestone.rewardGold != _live.shownReward) {
        _live.shownReward = milestone.rewardGold;
        rewardAmountText->SetText(GoldFormat::Abbreviate(milestone.rewardGold));
    }
}

void DriveDistanceMilestoneOverlay::SetContentOn(bool on) {
    // The content is also what the view switches off while hidden, so its own state is the one to ask.
    if (!content || content->Object().IsActive() == on) {
        return;
    }
    // Reached only on a real switch. Turning on asks for a snap, so the bar doesn't glide from a
    // fill of before it was hidden; turning off keeps a snap that is still due.
    _live.snapNext = _live.snapNext || on;
    content->Object().SetActive(on);
}

} // namespace tolvane
