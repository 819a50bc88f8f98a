#pragma once

#include "engine/tween/Tween.h"
#include "ui/navigation/ScreenBase.h"
#include "vehicles/behaviours/UpgradeConfig.h"
#include "vehicles/behaviours/VehicleID.h"

#include <memory>

namespace tolvane {

class CanvasRect;
class EnhancedButton;
class Label;
class UpgradeStatRowWidget;
class VehicleUpgradeBehaviour;

/// Where the player buys the garage's car more power, brakes, speed and quicker shifts, one stage at a time for gold.
/// Stage 1 is the car as it comes; the car's `VehicleUpgradeBehaviour` and the remote `UpgradeConfig` say what each
/// stage does and costs, and this screen charges, saves the level, applies it to the car on show and shows the gain.
///
/// It works on the car on show only while that car is the garage's current one: during a load, or after a load that
/// failed, the screen has no car and sells nothing. Every authored reference may be missing.
class UpgradeScreen final : public ScreenBase {
public:
    static constexpr float BaseFill01 = 0.4f;  // of a bar at the stock value
    static constexpr float FocusPitch = 14.0f; // degrees
    static constexpr float FocusZoom = 0.85f;  // of the orbit radius

    Ref<EnhancedButton> backButton;
    Ref<Label> stageText;
    Ref<UpgradeStatRowWidget> enginePowerRow;
    Ref<UpgradeStatRowWidget> brakeTorqueRow;
    Ref<UpgradeStatRowWidget> maxSpeedRow;
    Ref<UpgradeStatRowWidget> shiftSpeedRow;
    Ref<EnhancedButton> upgradeButton;
    Ref<Label> upgradePriceText;
    /// The car is framed in the part of the screen left of it.
    Ref<CanvasRect> statsPanel;

    /// The gold that the next stage of the car on show costs; 0 without a car or at the last stage.
    int NextStagePrice() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnBackClicked();
    void OnUpgradeClicked();
    void HandleGoldChanged(int balance);

    void ResolveLiveVehicle();
    int VehicleValue() const;
    int GetStagePriceForDisplay(int level) const;
    /// Writes every row; with a level of 0 or more they count up from what that level showed.
    void Refresh(int animateFromLevel);
    void RefreshRow(const Ref<UpgradeStatRowWidget>& row, UpgradeStat stat, std::string_view unit, int level, int next,
                    int max, int animateFromLevel);
    void RefreshShiftRow(int level, int next, int max, int animateFromLevel);
    void RefreshUpgradePulse();
    void ReportPurchase(int level, int price) const;
    void FrameCar() const;

    Ref<VehicleUpgradeBehaviour> _live;
    VehicleID _vehicleId = VehicleID::None;
    std::shared_ptr<const UpgradeConfig> _config;
    Tween _upgradePulse;
};

} // namespace tolvane
