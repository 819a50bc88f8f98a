#include "gameplay/milestones/DriveDistanceWidget.h"

#include "shell/format/DistanceFormat.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

void DriveDistanceWidget::SubscribeToValue() {
    SaveManager::OnDistanceDrivenChanged.Remove(this);
    SaveManager::OnDistanceDrivenChanged.Add(this, &DriveDistanceWidget::HandleValueChanged);
}

void DriveDistanceWidget::UnsubscribeFromValue() {
    SaveManager::OnDistanceDrivenChanged.Remove(this);
}

std::string DriveDistanceWidget::GetDisplayText() const {
    return DistanceFormat::Km(SaveManager::DistanceDrivenKm()) + " KM";
}

} // namespace tolvane
