/*
 * Sells upgrade stages for the garage's current car and redraws the stats from that car's saved
 * level. Each showing fetches the config, resolves the car, draws the rows without animation, then
 * listens for gold changes and frames the car. `_live`, `_vehicleId` and `_config` are shared by
 * the pricing, drawing and buying code, so they must be set before the first Refresh, which draws
 * nothing without a car or a config. A purchase charges, saves and applies the new level, then
 * comes back to Refresh with the old level so that the rows count up from it. Hiding drops the car
 * and the gold listener.
 */
#include "garage/menu/UpgradeScreen.h"

#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/hud/UIFx.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"
#include "garage/menu/UpgradeStatRowWidget.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"
#include "ui/widgets/OptionalParts.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleUpgradeBehaviour.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tolvane {
namespace {

namespace Params = AnalyticsEvents::Params;

constexpr float CameraSeconds = 0.6f;
constexpr float CountSeconds = 0.5f;
constexpr float PunchSeconds = 0.28f;
constexpr float MinShiftGain = 1e-4f; // s; less is the floor, not a gain

// Maps progress from stock to last stage onto the visible part of a bar, which starts at 0.4:
// progress 0.5 gives 0.4 + 0.6 * 0.5 = 0.7. Values outside 0..1 are held to the two ends, so a
// stat below stock still shows the base fill.
float Fill(float progress) {
    if (progress < 0.0f) {
        return UpgradeScreen::BaseFill01;
    }
    if (progress > 1.0f) {
        return 1.0f;
    }
    return UpgradeScreen::BaseFill01 + (1.0f - UpgradeScreen::BaseFill01) * progress;
}

std::string WholeWithUnit(float value, std::string_view unit) {
    return fmt::format("{} {}", Format::Grouped(math::RoundToInt(value)), unit);
}

std::string Seconds(float value) {
    return Format::Fixed(value, 2) + " s";
}

} // namespace

void UpgradeScreen::OnCreate() {
    ScreenBase::OnCreate();
    Wire(backButton, this, [this] { OnBackClicked(); });
    Wire(upgradeButton, this, [this] { OnUpgradeClicked(); });
    // The labels are fixed, so they are set once here; Refresh writes only values, fills and
    // gains.
    for (const auto& [row, label] :
         {std::pair{enginePowerRow, "ENGINE POWER"}, std::pair{brakeTorqueRow, "BRAKE TORQUE"},
          std::pair{maxSpeedRow, "MAX SPEED"}, std::pair{shiftSpeedRow, "SHIFT SPEED"}}) {
        if (row) {
            row->SetLabel(label);
        }
    }
}

void UpgradeScreen::OnDestroy() {
    Unwire({backButton, upgradeButton}, this);
    // The event is static and outlives the screen. Hiding removes the handler too, but a screen
    // destroyed while still shown must not leave a captured `this` behind.
    SaveManager::OnGoldsChanged.Remove(this);
    ScreenBase::OnDestroy();
}

void UpgradeScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    _config = VarnexConfigResolver::Get<UpgradeConfig>(VarnexFlagKeys::UpgradeConfig);
    ResolveLiveVehicle();
    // -1 stands for no animation: the rows take their values at once. The config and the car must
    // already be resolved, or Refresh returns and the old texts stay.
    Refresh(-1);
    // Removing first keeps a single subscription even if the screen is shown twice without being
    // hidden in between.
    SaveManager::OnGoldsChanged.Remove(this);
    SaveManager::OnGoldsChanged.Add(this, [this](int balance) { HandleGoldChanged(balance); });
    FrameCar();
}

void UpgradeScreen::FrameCar() const {
    if (!GarageOrbitCameraController::Exists() || !statsPanel) {
        return;
    }
    // The camera is framed by where the panel lies, so the canvas is brought up to date before the
    // panel is measured.
    CanvasTree::Update();
    GarageOrbitCameraController::Instance()->FrameLeftOf(*statsPanel, FocusZoom, CameraSeconds, FocusPitch);
}

void UpgradeScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    SaveManager::OnGoldsChanged.Remove(this);
    _upgradePulse.Kill();
    _upgradePulse = {};
    if (GarageOrbitCameraController::Exists()) {
        GarageOrbitCameraController::Instance()->FocusDefault(CameraSeconds);
    }
    // With no live car, Refresh, the pulse and the purchase all do nothing, and NextStagePrice
    // gives 0 until the next showing resolves a car again.
    _live = {};
}

void UpgradeScreen::OnBackClicked() {
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->Back();
    }
}

// The balance passed in is not needed, since the pulse reads the gold itself. No other part of the
// screen depends on gold: the price stays the same and the button remains clickable.
void UpgradeScreen::HandleGoldChanged(int) {
    RefreshUpgradePulse();
}

void UpgradeScreen::ResolveLiveVehicle() {
    // Both are cleared before the first return, so a failed lookup leaves no car rather than the
    // one from the last showing.
    _live = {};
    _vehicleId = VehicleID::None;
    const Ref<GarageManager> garage = GarageManager::Instance();
    if (!garage) {
        Log::Error("[Upgrade] No GarageManager available; cannot resolve the live vehicle.");
        return;
    }
    _vehicleId = garage->CurrentVehicleId();
    // While the new car loads, or after its load failed, the car on show is still the one before; its level is not
    // this car's to read or to sell.
    if (const Ref<MainVehicleBehaviour> shown = garage->CurrentVehicleBehaviour();
        shown && shown->vehicleID == _vehicleId) {
        _live = shown->Object().GetComponent<VehicleUpgradeBehaviour>();
    }
    // A car that is still loading ends up here as well, because `_live` is then empty.
    // `_vehicleId` stays set in that case, so the id alone does not prove that there is a car to
    // upgrade.
    if (!_live) {
        Log::Error("[Upgrade] Live vehicle for {} has no VehicleUpgradeBehaviour.", ToString(_vehicleId));
    }
}

// The price base is the first positive value among the config's override for this car, the car's
// own gold value and the fallback. An override of 0 counts as not set: with an override of 0 and a
// gold value of 5000 the result is 5000.
int UpgradeScreen::VehicleValue() const {
    if (_config) {
        if (const auto found = _config->VehicleValueOverrides.find(ToString(_vehicleId));
            found != _config->VehicleValueOverrides.end() && found->second > 0) {
            return found->second;
        }
    }
    if (auto* service = ServiceLocator::TryGetService<IVarnexConfigService>()) {
        if (const int gold = service->GetVehicleConfig(_vehicleId).goldValue; gold > 0) {
            return gold;
        }
    }
    return _config ? _config->FallbackVehicleValue : UpgradeConfig{}.FallbackVehicleValue;
}

// Levels count from 0 but stages from 1, so a car at `level` shows stage `level + 1` and buys
// stage `level + 2`. At level 0 the price is that of stage 2. The method does not check for the
// last stage; its callers do.
int UpgradeScreen::GetStagePriceForDisplay(int level) const {
    return _config ? _config->GetStagePrice(level + 2, VehicleValue()) : 0;
}

int UpgradeScreen::NextStagePrice() const {
    if (!_live || !_config || _vehicleId == VehicleID::None) {
        return 0;
    }
    const int level = _live->SavedLevel();
    return level < _config->MaxLevel() ? GetStagePriceForDisplay(level) : 0;
}

void UpgradeScreen::Refresh(int animateFromLevel) {
    if (!_live || !_config) {
        return;
    }
    const int level = _live->SavedLevel();
    const int max = _config->MaxLevel();
    // Held at the last level, where next equals current: both bars then end at the same place and
    // every gain is blank.
    const int next = std::min(level + 1, max);

    if (stageText) {
        stageText->SetText(fmt::format("STAGE {}", level + 1));
        if (animateFromLevel >= 0) {
            UIFx::Punch(&stageText->Object().GetTransform(), 0.22f, PunchSeconds);
        }
    }
    RefreshRow(enginePowerRow, UpgradeStat::EnginePower, "Nm", level, next, max, animateFromLevel);
    RefreshRow(brakeTorqueRow, UpgradeStat::BrakeTorque, "Nm", level, next, max, animateFromLevel);
    RefreshRow(maxSpeedRow, UpgradeStat::MaxSpeed, "km/h", level, next, max, animateFromLevel);
    RefreshShiftRow(level, next, max, animateFromLevel);

    // Only the last stage disables the button. With too little gold it stays clickable, so that a
    // tap can explain why nothing is bought.
    if (upgradeButton) {
        upgradeButton->SetInteractable(level < max);
    }
    if (upgradePriceText) {
        upgradePriceText->SetText(level < max ? "UPGRADE  " + Format::Grouped(GetStagePriceForDisplay(level)) : "MAX");
    }
    RefreshUpgradePulse();
}

void UpgradeScreen::RefreshRow(const Ref<UpgradeStatRowWidget>& row, UpgradeStat stat, std::string_view unit, int level,
                               int next, int max, int animateFromLevel) {
    if (!row) {
        return;
    }
    const auto value = [&](int at) { return _live->GetDisplayValue(stat, at); };
    const float cur = value(level);
    const float nxt = value(next);
    const float base = value(0);
    const float span = value(max) - base;
    // Progress is measured from stock to the last stage. With 300 at stock, 500 at the end and 350
    // now, it is 50 / 200 = 0.25, which fills 0.55 of the bar. A stat that never rises has a span
    // of 0 and stays at the base fill, which also avoids dividing by zero.
    const float current01 = span <= 0.0f ? BaseFill01 : Fill((cur - base) / span);
    const float next01 = span <= 0.0f ? BaseFill01 : Fill((nxt - base) / span);
    // Taken from the rounded values so that it agrees with the numbers on show: from 350.4 to
    // 352.6 the row goes from 350 to 353 and the gain reads +3, though the raw difference would
    // round to 2.
    const int gain = math::RoundToInt(nxt) - math::RoundToInt(cur);
    const std::string delta = gain > 0 ? fmt::format("+{}", gain) : std::string();
    if (animateFromLevel < 0) {
        row->SetValues(current01, next01, WholeWithUnit(cur, unit), delta);
        return;
    }
    // The formatter lives on in the row's tween after this call returns, so it owns a copy of the
    // unit instead of holding the view.
    row->AnimateValues(
        current01, next01, value(animateFromLevel), cur,
        [unit = std::string(unit)](float shown) { return WholeWithUnit(shown, unit); }, delta, CountSeconds);
}

// Shift time is better when smaller, so every difference is turned round and the bar still grows
// with each improvement. With 0.50 s at stock, 0.30 s at the last stage and 0.45 s now, progress
// is 0.05 / 0.20 = 0.25. A drop to 0.40 s next shows as "-0.10".
void UpgradeScreen::RefreshShiftRow(int level, int next, int max, int animateFromLevel) {
    if (!shiftSpeedRow) {
        return;
    }
    const auto value = [&](int at) { return _live->GetDisplayValue(UpgradeStat::ShiftSpeed, at); };
    const float cur = value(level);
    const float nxt = value(next);
    const float base = value(0);
    const float span = base - value(max);
    const float current01 = span <= 0.0f ? BaseFill01 : Fill((base - cur) / span);
    const float next01 = span <= 0.0f ? BaseFill01 : Fill((base - nxt) / span);
    const std::string delta = cur - nxt > MinShiftGain ? "-" + Format::Fixed(cur - nxt, 2) : std::string();
    if (animateFromLevel < 0) {
        shiftSpeedRow->SetValues(current01, next01, Seconds(cur), delta);
        return;
    }
    shiftSpeedRow->AnimateValues(current01, next01, value(animateFromLevel), cur, Seconds, delta, CountSeconds);
}

void UpgradeScreen::RefreshUpgradePulse() {
    // The old pulse ends before any check, so a condition that no longer holds stops it, and a
    // repeated call never stacks two pulses on one button.
    _upgradePulse.Kill();
    _upgradePulse = {};
    if (!upgradeButton || !_live || !_config || HidingOrHidden()) {
        return;
    }
    const int level = _live->SavedLevel();
    // Having exactly the price is enough, the same limit that the purchase applies.
    if (level < _config->MaxLevel() && SaveManager::Gold() >= GetStagePriceForDisplay(level)) {
        _upgradePulse = UIFx::Pulse(&upgradeButton->Object().GetTransform(), 1.04f, 0.55f);
    }
}

void UpgradeScreen::OnUpgradeClicked() {
    if (!_live || _vehicleId == VehicleID::None || !_config) {
        return;
    }
    // Level and price are taken before anything changes: the report, the charge and the animation
    // all need the values from before the purchase.
    const int level = _live->SavedLevel();
    if (level >= _config->MaxLevel()) {
        return;
    }
    const int price = GetStagePriceForDisplay(level);
    if (SaveManager::Gold() < price) {
        RuntimeUI::ShowToast("Not enough gold");
        return;
    }
    // Gold and level are both set before the one Save, so the stored state holds the charge
    // together with the stage it paid for.
    SaveManager::SetGold(SaveManager::Gold() - price);
    SaveManager::SetVehicleUpgradeLevel(_vehicleId, level + 1);
    SaveManager::Save();
    _live->ApplyLevel(level + 1);
    ReportPurchase(level, price);

    if (upgradePriceText) {
        UIFx::Punch(&upgradePriceText->Object().GetTransform(), 0.2f, PunchSeconds);
    }
    if (GarageOrbitCameraController::Exists()) {
        GarageOrbitCameraController::Instance()->PlayKick(0.05f, 0.45f);
    }
    _live->PlayPurchaseReaction();
    // Must follow the saving of the new level, because Refresh reads the saved level again as its
    // target; the old level passed here is only where the count starts.
    Refresh(level);
}

// `level` is the one before the purchase, so the stage bought is `level + 2`: the first upgrade,
// from level 0, is reported as stage 2.
void UpgradeScreen::ReportPurchase(int level, int price) const {
    ReportAnalytics(AnalyticsEvents::UpgradePurchase,
                    {{Params::CarId, AnalyticsEventParameter::IntParam(static_cast<int>(_vehicleId))},
                     {Params::Stage, AnalyticsEventParameter::IntParam(level + 2)},
                     {Params::PriceGold, AnalyticsEventParameter::IntParam(price)}});
}

} // namespace tolvane
