#pragma once

#include "gameplay/hud/SaveValueWidget.h"

#include <cstdint>

namespace tolvane {

/// The HUD text of all the kilometres driven, those of this drive that are not saved yet included: "12.34 KM". It reads
/// the distance that the milestone bar reads, rounded as it is, so that the two never disagree.
class DriveDistanceWidget final : public SaveValueWidget {
protected:
    void SubscribeToValue() override;
    void UnsubscribeFromValue() override;
    std::string GetDisplayText() const override;
    void Refresh() override;

private:
    /// The odometer moves the distance every step without telling anyone: the text follows it once a frame.
    void OnFrame() override;

    std::int64_t _shownHundredths = -1;
};

} // namespace tolvane
