/*
 * Rebuilds the distance text when the saved distance changes, and otherwise once a frame only if
 * the live distance, rounded to hundredths, differs from the one shown last.
 */
#include "gameplay/milestones/DriveDistanceWidget.h"

#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "shell/format/DistanceFormat.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

void DriveDistanceWidget::SubscribeToValue() {
    // Removing first keeps a repeated subscription from adding a second handler.
    SaveManager::OnDistanceDrivenChanged.Remove(this);
    SaveManager::OnDistanceDrivenChanged.Add(this, &DriveDistanceWidget::HandleValueChanged);
}

void DriveDistanceWidget::UnsubscribeFromValue() {
    SaveManager::OnDistanceDrivenChanged.Remove(this);
}

std::string DriveDistanceWidget::GetDisplayText() const {
    return DistanceFormat::Km(DistanceMilestoneManager::LiveDistanceKmExact()) + " KM";
}

void DriveDistanceWidget::Refresh() {
    // Noted on every refresh, whoever asks for it, so that OnFrame compares with what is on
    // screen.
    _shownHundredths = DistanceFormat::Hundredths(DistanceMilestoneManager::LiveDistanceKmExact());
    SaveValueWidget::Refresh();
}

void DriveDistanceWidget::OnFrame() {
    if (DistanceFormat::Hundredths(DistanceMilestoneManager::LiveDistanceKmExact()) != _shownHundredths) {
        Refresh();
    }
}

} // namespace tolvane
