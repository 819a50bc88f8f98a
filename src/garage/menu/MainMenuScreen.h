#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

class EnhancedButton;
class GarageManager;
class Label;

/// The garage's home screen: the car on show, and the way into the city.
class MainMenuScreen final : public ScreenBase {
public:
    Ref<Label> vehicleNameText;
    Ref<EnhancedButton> playButton;

    /// Shows that garage's car from now on.
    void Bind(Ref<GarageManager> garage) { _garage = garage; }

private:
    void OnCreate() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;

    Ref<GarageManager> _garage;
};

} // namespace tolvane
