/*
 * Shows the run's remaining time, which the `EventManager` pushes in each frame of a run through
 * `SetTimer`.
 */
#include "gameplay/events/EventHudOverlay.h"

#include "engine/scene/SceneObject.h"
#include "gameplay/events/EventManager.h"
#include "ui/widgets/TimerTextWidget.h"

namespace tolvane {

bool EventHudOverlay::ShouldRestoreAfterSuppression() const {
    return EventManager::Exists() && EventManager::Instance()->IsRunHudActive();
}

void EventHudOverlay::SetTimer(double seconds) {
    if (timerTextWidget) {
        timerTextWidget->SetTimeText(seconds);
    }
}

void EventHudOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    if (!timerTextWidget) {
        return;
    }
    const auto* data = std::any_cast<EventHudData>(&uiData);
    const bool shown = data && data->showTimer;
    timerTextWidget->Object().SetActive(shown);
    // `timerSeconds` only decides whether to fill in the text now; the value comes from the
    // manager's clock, so a HUD restored in mid-run shows the current time.
    if (shown && data->timerSeconds && EventManager::Exists()) {
        SetTimer(EventManager::Instance()->TimeRemaining());
    }
}

} // namespace tolvane
