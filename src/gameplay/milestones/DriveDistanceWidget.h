#pragma once

#include "gameplay/hud/SaveValueWidget.h"

namespace tolvane {

/// The HUD text of all the kilometres saved: "12.00 KM".
class DriveDistanceWidget final : public SaveValueWidget {
protected:
    void SubscribeToValue() override;
    void UnsubscribeFromValue() override;
    std::string GetDisplayText() const override;
};

} // namespace tolvane
