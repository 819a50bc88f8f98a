#pragma once

#include "engine/async/Task.h"
#include "shell/remoteconfig/ResolvedVehicleConfig.h"
#include "ui/navigation/ScreenBase.h"
#include "vehicles/behaviours/VehicleID.h"

#include <string>

namespace tolvane {

class DamageGaugeView;
class EnhancedButton;
class GarageManager;
class Label;
class LoadingBar;
struct VehicleEntry;

/// The garage's home screen. It names the car on show and tells whether the player owns it; an owned car can be driven,
/// and a locked one offers the ways to get it that its remote record allows: gold, rewarded ads or distance driven.
/// Every unlock plays `VehicleUnlockCinematicOverlay`. Damage that a car brought home from driving (engine wear and
/// dents) is shown on the repair button and mended for a rewarded ad; one ad flow runs at a time. The garage scene's
/// loader binds it to the garage, and it follows the garage's car from then on. Every authored reference may be
/// missing.
///
/// It redraws on the save's gold, distance and reset events and on a new remote configuration only while it is shown;
/// another screen opened over it leaves it alone until it shows again.
class MainMenuScreen final : public ScreenBase {
public:
    static constexpr float CarViewedDebounceSeconds = 0.5f; // unscaled
    static constexpr std::string_view UnlockPlacement = "vehicle_unlock";

    Ref<EnhancedButton> leftArrowButton;
    Ref<EnhancedButton> rightArrowButton;
    Ref<Label> vehicleNameText;
    Ref<Label> goldText; // the balance, beside the prices
    Ref<SceneObject> lockedBadge;
    Ref<EnhancedButton> settingsButton;
    Ref<EnhancedButton> playButton;
    Ref<EnhancedButton> customizeButton;
    Ref<EnhancedButton> upgradeButton;
    Ref<SceneObject> buyArea;
    Ref<EnhancedButton> buyButton;
    Ref<Label> buyPriceText;
    Ref<EnhancedButton> watchAdsBuyButton;
    Ref<Label> watchAdsButtonText;
    Ref<SceneObject> unlockStatusArea;
    Ref<Label> unlockStatusText;
    Ref<Label> unlockStatusDistanceText;
    Ref<LoadingBar> unlockStatusLoadingBar;
    Ref<EnhancedButton> claimNowButton;
    Ref<EnhancedButton> repairButton;
    Ref<DamageGaugeView> repairGauge;     // the saved engine health of the shown car
    Ref<SceneObject> repairAdStateObject; // shown while a repair, for an ad, is on offer
    std::string repairRewardedPlacement = "vehicle_repair";

    /// Follows that garage from now on, and redraws for its car.
    void Bind(Ref<GarageManager> garage);
    /// The garage's car; None without a garage.
    VehicleID CurrentVehicle() const;
    void Refresh(VehicleID id);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnPreviousClicked();
    void OnNextClicked();
    void OnPlayClicked();
    void OnCustomizeClicked();
    void OnUpgradeClicked();
    void OnSettingsClicked();
    void OnBuyClicked();
    void OnWatchAdsClicked();
    void OnClaimNowClicked();
    void OnRepairClicked();
    void OnDisplayedVehicleChanged(VehicleID id);
    void HandleSaveValueChanged(int) { RefreshCurrent(); }
    void HandleSaveReset() { RefreshCurrent(); }
    void HandleVarnexConfigUpdated() { RefreshCurrent(); }
    void RefreshCurrent() { Refresh(CurrentVehicle()); }

    static const VehicleEntry* GetEntry(VehicleID id);
    static ResolvedVehicleConfig Resolve(const VehicleEntry* entry);
    void ConfigureBuyArea(VehicleID id);
    void RefreshRepairButton(VehicleID id);
    static std::string PrettyName(VehicleID id);
    static void UnlockVehicle(VehicleID id);
    void PlayUnlockCinematic();
    void PlayEntryAnimation();
    void SubscribeToSaveEvents();
    void UnsubscribeFromSaveEvents();
    void ReportCarViewedDebounced(VehicleID id);
    Task<> ReportCarViewedAfterDelay(VehicleID id, CancellationToken token);
    static void ReportCarPurchase(VehicleID id, std::string_view method, int priceGold, int adsRequired);
    static void ReportGarageSubScreenOpened(std::string_view eventName, VehicleID id);
    static void ReportRepairTriggered(std::string_view context, std::string_view method);
    /// True only when the reward was granted. Anything else, a missing ad service or an error included, counts as not
    /// granted and says so; a cancelled show says nothing. It never throws.
    static Task<bool> ShowRewardedAdAsync(std::string placement);
    Task<bool> ShowRepairRewardedAdAsync() const { return ShowRewardedAdAsync(repairRewardedPlacement); }
    Task<> OnWatchAdsClickedAsync(VehicleID id);
    Task<> OnRepairClickedAsync(VehicleID id);
    /// Marks an ad flow as running and locks both ad buttons until the guard it gives goes: then `EndAdFlow` gives them
    /// back, however the flow ends, an error included, unless the menu went first.
    [[nodiscard]] auto BeginAdFlow();
    void EndAdFlow();
    /// A locked car stands left of the card of ways to get it, which would cover its nose in the middle.
    void FrameCar(bool besideBuyArea);

    Ref<GarageManager> _garageManager;
    bool _framedBesideBuyArea = false;
    bool _processingAd = false; // a rewarded-ad flow runs
    CancellationSource _carViewedDebounce;
};

} // namespace tolvane
