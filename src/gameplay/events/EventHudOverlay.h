#pragma once

#include "ui/navigation/OverlayBase.h"

#include <cstdint>
#include <optional>

namespace tolvane {

class TimerTextWidget;

/// What the run HUD shows.
struct EventHudData {
    bool showTimer = false;
    std::optional<std::int64_t> timerSeconds;
};

/// The time left of a run, over the driving view.
class EventHudOverlay final : public OverlayBase {
public:
    Ref<TimerTextWidget> timerTextWidget;

    /// Negative shows as 0.
    void SetTimer(double seconds);
    bool ShouldRestoreAfterSuppression() const override;

protected:
    void OnShowed(bool immediate, const UIData& uiData) override;
};

} // namespace tolvane
