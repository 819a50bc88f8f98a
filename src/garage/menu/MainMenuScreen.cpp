/*
 * Ties the displayed car, the save and the remote record of how a car is obtained to one redraw.
 * Clicks, save events, configuration updates and the garage's change event lead to `Refresh`,
 * which reads the current state afresh and sets visibility, texts and camera. Click handlers check
 * their conditions again before changing the save, and unlocks go through `UnlockVehicle`, which
 * also writes it. The two rewarded-ad flows are detached coroutines that share `_processingAd`;
 * they may outlast the menu, so after the wait they test a reference to it before using its
 * members.
 */
#include "garage/menu/MainMenuScreen.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/hud/DamageGaugeView.h"
#include "gameplay/hud/UIFx.h"
#include "gameplay/screens/SettingsScreen.h"
#include "garage/customization/CustomizationScreen.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"
#include "garage/menu/UpgradeScreen.h"
#include "garage/menu/VehicleUnlockCinematicOverlay.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "monetization/ads/IAdService.h"
#include "monetization/ads/MediationAdService.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/ui/ModeSelectScreen.h"
#include "shell/format/DistanceFormat.h"
#include "shell/loading/LoadingBar.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"
#include "ui/widgets/OptionalParts.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/damage/VehicleDamagePersistence.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

namespace Params = AnalyticsEvents::Params;

constexpr std::string_view RepairedToast = "Vehicle repaired";
constexpr float CameraSeconds = 0.6f; // to frame a locked car beside its card, and back

} // namespace

// The old garage is let go before the new one is stored, so one garage at a time drives this
// screen. Binding the same garage again leaves the subscription alone but still redraws. A null
// garage is accepted and draws the state for `VehicleID::None`.
void MainMenuScreen::Bind(Ref<GarageManager> garage) {
    if (garage != _garageManager) {
        if (_garageManager) {
            _garageManager->DisplayedVehicleChanged.Remove(this);
        }
        _garageManager = garage;
        if (_garageManager) {
            _garageManager->DisplayedVehicleChanged.Add(this, &MainMenuScreen::OnDisplayedVehicleChanged);
        }
    }
    RefreshCurrent();
}

VehicleID MainMenuScreen::CurrentVehicle() const {
    return _garageManager ? _garageManager->CurrentVehicleId() : VehicleID::None;
}

void MainMenuScreen::OnCreate() {
    ScreenBase::OnCreate();
    Wire(leftArrowButton, this, [this] { OnPreviousClicked(); });
    Wire(rightArrowButton, this, [this] { OnNextClicked(); });
    Wire(playButton, this, [this] { OnPlayClicked(); });
    Wire(customizeButton, this, [this] { OnCustomizeClicked(); });
    Wire(upgradeButton, this, [this] { OnUpgradeClicked(); });
    Wire(settingsButton, this, [this] { OnSettingsClicked(); });
    Wire(buyButton, this, [this] { OnBuyClicked(); });
    Wire(watchAdsBuyButton, this, [this] { OnWatchAdsClicked(); });
    Wire(claimNowButton, this, [this] { OnClaimNowClicked(); });
    Wire(repairButton, this, [this] { OnRepairClicked(); });
    if (_garageManager) {
        _garageManager->DisplayedVehicleChanged.Add(this, &MainMenuScreen::OnDisplayedVehicleChanged);
    }
}

// Takes back what the screen registered elsewhere. The garage subscription is dropped here and not
// in `OnHidden`, so a hidden menu still follows a change of car.
void MainMenuScreen::OnDestroy() {
    Unwire({leftArrowButton, rightArrowButton, playButton, customizeButton, upgradeButton, settingsButton, buyButton,
            watchAdsBuyButton, claimNowButton, repairButton},
           this);
    UnsubscribeFromSaveEvents();
    if (_garageManager) {
        _garageManager->DisplayedVehicleChanged.Remove(this);
    }
    // Ends a pending viewed-car delay, so that no report goes out for a menu that is gone.
    _carViewedDebounce.Cancel();
    ScreenBase::OnDestroy();
}

// Subscribes first and then redraws, so changes made to the save while the menu was hidden are
// picked up before it appears.
void MainMenuScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    SubscribeToSaveEvents();
    RefreshCurrent();
}

// The entry animation relies on the redraw in `OnBeforeShowing`: it moves just the objects that
// are active by now.
void MainMenuScreen::OnShowed(bool immediate, const UIData& uiData) {
    ScreenBase::OnShowed(immediate, uiData);
    PlayEntryAnimation();
    // A failed online attempt leaves its message for the next menu, which shows it once.
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        if (const auto message = multiplayer->ConsumePendingUiError(); message && !message->empty()) {
            RuntimeUI::ShowToast(*message);
        }
    }
}

// Giving the camera back also clears `_framedBesideBuyArea`. Without that, the next showing with a
// locked car would count as no change and leave the camera where it was.
void MainMenuScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    UnsubscribeFromSaveEvents();
    FrameCar(false);
}

// Passing true requires an authored `buyArea` that has a `CanvasRect`, as both are dereferenced
// below; `Refresh` tests for the area before it asks. Going from one locked car to another is no
// change, so the camera stays put.
void MainMenuScreen::FrameCar(bool besideBuyArea) {
    // Only on a change: the player's own turn of the camera stays until the car on show changes hands.
    if (besideBuyArea == std::exchange(_framedBesideBuyArea, besideBuyArea) || !GarageOrbitCameraController::Exists()) {
        return;
    }
    GarageOrbitCameraController& camera = *GarageOrbitCameraController::Instance();
    if (!besideBuyArea) {
        camera.FocusDefault(CameraSeconds);
        return;
    }
    // The card may still be hidden from an owned car. It is switched on and the canvas updated
    // first, so that the camera is framed against a current rectangle.
    SetShown(buyArea, true);
    CanvasTree::Update();
    camera.FrameLeftOf(*buyArea->GetComponent<CanvasRect>(), 1.0f, CameraSeconds);
}

void MainMenuScreen::SubscribeToSaveEvents() {
    // Removing first makes a repeated call harmless: a handler is not left registered twice when
    // the menu is shown again without having been hidden.
    UnsubscribeFromSaveEvents();
    SaveManager::OnGoldsChanged.Add(this, &MainMenuScreen::HandleSaveValueChanged);
    SaveManager::OnDistanceDrivenChanged.Add(this, &MainMenuScreen::HandleSaveValueChanged);
    SaveManager::OnSaveReset.Add(this, &MainMenuScreen::HandleSaveReset);
    if (auto* config = ServiceLocator::TryGetService<IVarnexConfigService>()) {
        config->OnConfigUpdated.Add(this, &MainMenuScreen::HandleVarnexConfigUpdated);
    }
}

void MainMenuScreen::UnsubscribeFromSaveEvents() {
    SaveManager::OnGoldsChanged.Remove(this);
    SaveManager::OnDistanceDrivenChanged.Remove(this);
    SaveManager::OnSaveReset.Remove(this);
    if (auto* config = ServiceLocator::TryGetService<IVarnexConfigService>()) {
        config->OnConfigUpdated.Remove(this);
    }
}

// Gives null for `None` and when there is no registry, so callers test the pointer before acting.
// The entry is looked up anew for each use and not kept.
const VehicleEntry* MainMenuScreen::GetEntry(VehicleID id) {
    const auto registry = VehicleContainer::Instance();
    return id != VehicleID::None && registry ? registry->GetVehicle(id) : nullptr;
}

// A missing entry or configuration service ends in `ResolvedVehicleConfig::None`, so callers can
// ask `Has` without a null check of their own.
ResolvedVehicleConfig MainMenuScreen::Resolve(const VehicleEntry* entry) {
    if (!entry || entry->ID == VehicleID::None) {
        return ResolvedVehicleConfig::None;
    }
    auto* config = ServiceLocator::TryGetService<IVarnexConfigService>();
    return config ? config->GetVehicleConfig(entry->ID) : ResolvedVehicleConfig::None;
}

// Draws the whole screen for one car and can be repeated at will. It ends in one of three states:
// an owned car shows play, customize and upgrade; a locked one shows the buy card; `None` shows
// neither.
void MainMenuScreen::Refresh(VehicleID id) {
    const bool owned = id != VehicleID::None && SaveManager::IsOwned(id);
    SetText(vehicleNameText, PrettyName(id));
    SetShown(lockedBadge, id != VehicleID::None && !owned);
    SetText(goldText, Format::Grouped(SaveManager::Gold()));
    RefreshRepairButton(id);

    // The flag is true just for a locked car with a card to stand beside, which meets what
    // `FrameCar` requires. An owned car or `None` brings the default view back.
    FrameCar(!owned && id != VehicleID::None && static_cast<bool>(buyArea));
    if (owned) {
        // Looking at an owned car also selects it, so browsing the garage changes the selection in
        // the save without pressing play.
        SaveManager::SelectVehicle(id); // flushed by whatever saves next
        SetShown(buyArea, false);
        SetShown(playButton, true);
        if (playButton) {
            playButton->SetInteractable(true);
        }
        SetShown(customizeButton, true);
        SetShown(upgradeButton, true);
        return;
    }
    SetShown(playButton, false);
    SetShown(customizeButton, false);
    SetShown(upgradeButton, false);
    SetShown(buyArea, id != VehicleID::None);
    ConfigureBuyArea(id);
}

// The three ways to get a car are independent, so a record may show several at once. Texts are
// filled in even for the parts that stay hidden.
void MainMenuScreen::ConfigureBuyArea(VehicleID id) {
    const ResolvedVehicleConfig config = Resolve(GetEntry(id));

    const bool byGold = config.Has(VehicleObtainType::ByGold);
    SetShown(buyButton, byGold);
    SetText(buyPriceText, "BUY " + Format::Grouped(config.goldValue));

    const bool byAds = config.Has(VehicleObtainType::ByWatchAds);
    SetShown(watchAdsBuyButton, byAds);
    if (watchAdsBuyButton) {
        // A save event can cause a redraw while an ad runs. Testing the flag here keeps that
        // redraw from unlocking a button that `BeginAdFlow` has locked.
        watchAdsBuyButton->SetInteractable(byAds && !_processingAd);
    }
    // Caps the count for display, since the required number comes from the remote record and may
    // drop below what was already watched: 5 views against a requirement of 3 read as 3/3.
    const int watched = std::min(SaveManager::GetVehicleWatchAdCount(id), config.adsValue);
    SetText(watchAdsButtonText, fmt::format("WATCH AD {}/{}", watched, config.adsValue));

    const bool byDistance = config.Has(VehicleObtainType::DistanceMilestoneKm);
    SetShown(unlockStatusArea, byDistance);
    const int km = config.distanceKm;
    const int driven = SaveManager::DistanceDrivenKm();
    // A target of zero or less counts as reached, which also avoids dividing by zero. Past the
    // target the ratio stops at 1.
    const float ratio = km <= 0 ? 1.0f : math::Clamp01(static_cast<float>(driven) / static_cast<float>(km));
    // Rounded down, so that 100% is not shown too early: 999 of 1000 km gives 99.9 and reads as
    // 99%.
    const int percent = std::clamp(static_cast<int>(std::floor(ratio * 100.0f)), 0, 100);
    SetText(unlockStatusText, fmt::format("UNLOCK STATUS: <color=#FFC31A>{}%</color>", percent));
    SetText(unlockStatusDistanceText,
            DistanceFormat::Km(std::min(driven, km)) + " / " + DistanceFormat::KmTarget(km) + " KM");
    if (unlockStatusLoadingBar) {
        unlockStatusLoadingBar->SetProgress(ratio, false);
    }
    // Compares the whole kilometres and not the ratio, the same test that `OnClaimNowClicked`
    // makes before it unlocks.
    SetShown(claimNowButton, byDistance && driven >= km);
}

std::string MainMenuScreen::PrettyName(VehicleID id) {
    const auto registry = VehicleContainer::Instance();
    return registry ? std::string(registry->GetDisplayName(id)) : std::string("-");
}

// Engine wear and dents are saved separately, and either one puts the repair on offer. The gauge
// follows the engine alone, so a car with dents only can show full health beside a usable button.
void MainMenuScreen::RefreshRepairButton(VehicleID id) {
    const bool damaged = id != VehicleID::None && (VehicleDamageReceiver::HasPersistedEngineDamage(id) ||
                                                   VehicleDamagePersistence::HasPersistedDamage(id));
    const float health =
        id == VehicleID::None ? VehicleDamageReceiver::MaxHealth : VehicleDamageReceiver::PersistedEngineHealth(id);
    if (repairGauge) {
        repairGauge->SetHealth(health);
    }
    // Switches the object only when its state differs, as this runs on every redraw.
    if (repairAdStateObject && repairAdStateObject->IsActive() != damaged) {
        repairAdStateObject->SetActive(damaged);
    }
    if (repairButton) {
        repairButton->SetInteractable(damaged && !_processingAd);
    }
}

// Nothing is redrawn here. The garage changes the car and its event brings the new id to
// `OnDisplayedVehicleChanged`. The result of the interstitial call is not used, so the car changes
// either way.
void MainMenuScreen::OnPreviousClicked() {
    ButtonInterstitial::TryShow("vehicle_preview", "btn_vehicle_preview");
    if (_garageManager) {
        _garageManager->ShowPrevious();
    }
}

void MainMenuScreen::OnNextClicked() {
    ButtonInterstitial::TryShow("vehicle_preview", "btn_vehicle_preview");
    if (_garageManager) {
        _garageManager->ShowNext();
    }
}

// Redraws at once, but reports the view only after a pause, so flicking through the garage stays
// responsive without a report for each car passed.
void MainMenuScreen::OnDisplayedVehicleChanged(VehicleID id) {
    Refresh(id);
    ReportCarViewedDebounced(id);
}

void MainMenuScreen::ReportCarViewedDebounced(VehicleID id) {
    if (id == VehicleID::None) {
        return;
    }
    // Renewing the source cancels the delay still running for the previous car. With 0.5 seconds,
    // a car shown at 0.0 and another at 0.3 give one report, for the second, at 0.8. The token is
    // also tied to the lifetime of the screen.
    ReportCarViewedAfterDelay(id, _carViewedDebounce.Renew(Lifetime())).Forget();
}

Task<> MainMenuScreen::ReportCarViewedAfterDelay(VehicleID id, CancellationToken token) {
    // Only the car that the player stops on is reported.
    if (co_await SuppressCancellation(DelayUnscaled(CarViewedDebounceSeconds, token))) {
        co_return;
    }
    // Ownership is read after the delay, so a car bought within it is reported as owned.
    ReportAnalytics(AnalyticsEvents::GarageCarViewed,
                    {{Params::CarId, AnalyticsEventParameter::IntParam(static_cast<int>(id))},
                     {Params::Owned, AnalyticsEventParameter::BoolParam(SaveManager::IsOwned(id))}});
}

void MainMenuScreen::OnPlayClicked() {
    const VehicleID id = CurrentVehicle();
    // Selection doubles as the check that this car may be driven; if the save refuses it, the menu
    // stays open. The save is written before the switch, so the choice is stored before the mode
    // screen takes over.
    if (id == VehicleID::None || !SaveManager::SelectVehicle(id)) {
        Log::Error("[MainMenu] Cannot start gameplay with vehicle '{}'.", ToString(id));
        return;
    }
    SaveManager::Save();
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->SwitchScreen<ModeSelectScreen>();
    }
}

void MainMenuScreen::OnCustomizeClicked() {
    ReportGarageSubScreenOpened(AnalyticsEvents::CustomizationScreenOpened, CurrentVehicle());
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->SwitchScreen<CustomizationScreen>();
    }
}

void MainMenuScreen::OnUpgradeClicked() {
    ReportGarageSubScreenOpened(AnalyticsEvents::UpgradeScreenOpened, CurrentVehicle());
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->SwitchScreen<UpgradeScreen>();
    }
}

void MainMenuScreen::OnSettingsClicked() {
    ButtonInterstitial::TryShow("settings_open", "btn_settings_open");
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->SwitchScreen<SettingsScreen>();
    }
}

// Looks everything up again and does not rely on the button's visibility, since ownership or the
// remote record may have changed since the last redraw. The price charged is the one in the record
// now.
void MainMenuScreen::OnBuyClicked() {
    const VehicleID id = CurrentVehicle();
    const VehicleEntry* entry = GetEntry(id);
    const ResolvedVehicleConfig config = Resolve(entry);
    if (!entry || SaveManager::IsOwned(id) || !config.Has(VehicleObtainType::ByGold)) {
        return;
    }
    const int price = config.goldValue;
    const int balance = SaveManager::Gold();
    if (balance < price) {
        Log::Error("[MainMenu] Not enough golds to buy {}. Need {}, have {}.", ToString(id), price, balance);
        RuntimeUI::ShowToast("Not enough gold to buy");
        return;
    }
    // The price is taken before `UnlockVehicle` because that call writes the save: balance and
    // ownership then go out together. With 500 gold and a price of 300, 200 remain.
    SaveManager::SetGold(balance - price);
    UnlockVehicle(id);
    ReportCarPurchase(id, AnalyticsEvents::Values::MethodGold, price, 0);
    // None of the save events this screen listens to announces ownership, so the redraw that swaps
    // the buy card for the play button is asked for here.
    RefreshCurrent();
    PlayUnlockCinematic();
}

void MainMenuScreen::UnlockVehicle(VehicleID id) {
    SaveManager::AddOwned(id);
    SaveManager::SelectVehicle(id);
    SaveManager::Save(); // also carries a price paid just before
}

// Both amounts are sent whatever the method, with 0 for the one that does not apply: a gold
// purchase has no ads, an ad unlock no gold price.
void MainMenuScreen::ReportCarPurchase(VehicleID id, std::string_view method, int priceGold, int adsRequired) {
    ReportAnalytics(AnalyticsEvents::CarPurchase,
                    {{Params::CarId, AnalyticsEventParameter::IntParam(static_cast<int>(id))},
                     {Params::Method, AnalyticsEventParameter::StringParam(method)},
                     {Params::PriceGold, AnalyticsEventParameter::IntParam(priceGold)},
                     {Params::AdsRequired, AnalyticsEventParameter::IntParam(adsRequired)}});
}

void MainMenuScreen::ReportGarageSubScreenOpened(std::string_view eventName, VehicleID id) {
    ReportAnalytics(eventName, {{Params::CarId, AnalyticsEventParameter::IntParam(static_cast<int>(id))}});
}

void MainMenuScreen::ReportRepairTriggered(std::string_view context, std::string_view method) {
    ReportAnalytics(AnalyticsEvents::RepairTriggered, {{Params::Context, AnalyticsEventParameter::StringParam(context)},
                                                       {Params::Method, AnalyticsEventParameter::StringParam(method)}});
}

// The return type is deduced from the body, so this definition has to stay above the coroutines
// that call it.
auto MainMenuScreen::BeginAdFlow() {
    _processingAd = true;
    // The other flow's button too, so that nothing on offer looks usable while an ad runs.
    for (const Ref<EnhancedButton>& adButton : {watchAdsBuyButton, repairButton}) {
        if (adButton) {
            adButton->SetInteractable(false);
        }
    }
    // The guard lives in the coroutine and may run after the menu is destroyed, so it holds a
    // reference that is tested and not a bare `this`.
    return ScopeExit([self = Ref<MainMenuScreen>(this)] {
        if (self) {
            self->EndAdFlow();
        }
    });
}

void MainMenuScreen::EndAdFlow() {
    // The flag must be cleared before the redraw, which reads it to decide whether the ad buttons
    // can be pressed. The other way round they would stay locked.
    _processingAd = false;
    RefreshCurrent();
}

void MainMenuScreen::OnWatchAdsClicked() {
    // The car is fixed at the click. If the garage moves on while the ad plays, the view still
    // counts for the car it was started for.
    OnWatchAdsClickedAsync(CurrentVehicle()).Forget();
}

Task<> MainMenuScreen::OnWatchAdsClickedAsync(VehicleID id) {
    if (_processingAd) {
        co_return;
    }
    const VehicleEntry* entry = GetEntry(id);
    const ResolvedVehicleConfig config = Resolve(entry);
    if (!entry || SaveManager::IsOwned(id) || !config.Has(VehicleObtainType::ByWatchAds)) {
        co_return;
    }
    // Taken before the wait, while the menu surely exists. Once the ad is over, this reference
    // tells whether members may still be touched; the save calls and `UnlockVehicle` are static
    // and do not need the menu.
    const Ref<MainMenuScreen> self(this);
    const auto adFlow = BeginAdFlow();
    if (!co_await ShowRewardedAdAsync(std::string(UnlockPlacement))) {
        co_return;
    }
    // The view counts also when the menu went while the ad ran; only the celebration needs the menu.
    const int required = config.adsValue;
    // Reads the stored count after the ad, not before it. With 3 required and 1 stored, this view
    // makes 2 and is just saved; the next makes 3 and unlocks the car.
    const int watched = SaveManager::GetVehicleWatchAdCount(id) + 1;
    SaveManager::SetVehicleWatchAdCount(id, watched);
    if (watched < required) {
        SaveManager::Save();
    } else {
        // Its save also writes the count set above. No redraw is needed here, as the guard does
        // one when the coroutine ends.
        UnlockVehicle(id);
        ReportCarPurchase(id, AnalyticsEvents::Values::MethodRewardedAds, 0, required);
        if (self) {
            PlayUnlockCinematic();
        }
    }
}

void MainMenuScreen::OnRepairClicked() {
    OnRepairClickedAsync(CurrentVehicle()).Forget();
}

Task<> MainMenuScreen::OnRepairClickedAsync(VehicleID id) {
    // There is no check for damage here; the repair button is enabled only for a damaged car. The
    // flag is tested and set with no wait between, so a second click finds it already up.
    if (_processingAd || id == VehicleID::None) {
        co_return;
    }
    const Ref<MainMenuScreen> self(this);
    const auto adFlow = BeginAdFlow();
    if (!co_await ShowRepairRewardedAdAsync()) {
        co_return;
    }
    // The garage may have moved on to another car while the ad ran, or gone with the menu: then only the saved damage
    // is left to clear. The reward is never lost.
    const Ref<MainVehicleBehaviour> shown =
        self && _garageManager ? _garageManager->CurrentVehicleBehaviour() : nullptr;
    if (shown && shown->vehicleID == id && shown->damageReceiver) {
        shown->damageReceiver->ResetAllDamage();
    } else {
        // Dents and engine wear are stored apart, so both have to be cleared. Leaving one would
        // keep the repair on offer at the next redraw.
        VehicleDamagePersistence::ClearPersistedDamage(id);
        VehicleDamageReceiver::ClearPersistedEngineDamage(id);
    }
    ReportRepairTriggered(AnalyticsEvents::Values::ContextGarageVisual, AnalyticsEvents::Values::RepairMethodRewarded);
    RuntimeUI::ShowToast(RepairedToast);
}

// Takes the placement by value, so the text lives in the coroutine for the whole ad even if the
// menu that supplied it is gone. Being static, it needs nothing else from the menu.
Task<bool> MainMenuScreen::ShowRewardedAdAsync(std::string placement) {
    bool granted = false;
    try {
        // The service is fetched inside the `try`, so an exception from the lookup ends as a
        // reward not granted, like one from the ad itself.
        if (auto* ads = ServiceLocator::GetService<MediationAdService>()) {
            granted = co_await ads->ShowRewardedAdAsync(std::move(placement), "");
        }
    } catch (const OperationCancelled&) {
        // The menu outlives scene switches, so even a cancelled show must give the button back; silently.
        co_return false;
    } catch (const std::exception& error) {
        // Does not return here: `granted` is still false, so the player gets the same message as
        // for an ad that was not completed.
        Log::Error("[MainMenu] Rewarded ad failed: {}", error.what());
    }
    if (!granted) {
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
    }
    co_return granted;
}

void MainMenuScreen::OnClaimNowClicked() {
    const VehicleID id = CurrentVehicle();
    const VehicleEntry* entry = GetEntry(id);
    const ResolvedVehicleConfig config = Resolve(entry);
    if (!entry || SaveManager::IsOwned(id) || !config.Has(VehicleObtainType::DistanceMilestoneKm)) {
        return;
    }
    // The record may have been raised since the claim button was drawn, so the distance is tested
    // again before the car is given.
    if (SaveManager::DistanceDrivenKm() < config.distanceKm) {
        Log::Error("[MainMenu] Cannot claim {}: distance milestone not reached.", ToString(id));
        return;
    }
    UnlockVehicle(id);
    RefreshCurrent();
    PlayUnlockCinematic();
}

// Purely a celebration: callers have already unlocked the car and written the save, so a missing
// UI manager or overlay costs the player nothing.
void MainMenuScreen::PlayUnlockCinematic() {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    if (const Ref<VehicleUnlockCinematicOverlay> cinematic =
            ui ? ui->GetOverlayUI<VehicleUnlockCinematicOverlay>() : nullptr) {
        cinematic->Show();
    }
}

// Staggers the controls: the settings button starts at once and the last ones after 0.2 seconds,
// so with 0.3 seconds of motion the slides are over at 0.5.
void MainMenuScreen::PlayEntryAnimation() {
    struct Slide {
        SceneObject* object;
        Vec2 offset;
        float duration;
        float delay;
    };
    const auto objectOf = [](const auto& component) { return component ? &component->Object() : nullptr; };
    // Offsets are where an object starts relative to its resting place. The play button and the
    // buy card share one timing because `Refresh` shows at most one of them.
    const Slide slides[] = {
        {objectOf(settingsButton), {0.0f, 90.0f}, 0.3f, 0.0f},
        {objectOf(vehicleNameText), {0.0f, 90.0f}, 0.3f, 0.05f},
        {objectOf(leftArrowButton), {-120.0f, 0.0f}, 0.35f, 0.05f},
        {objectOf(rightArrowButton), {120.0f, 0.0f}, 0.35f, 0.05f},
        {objectOf(customizeButton), {0.0f, -90.0f}, 0.3f, 0.05f},
        {objectOf(upgradeButton), {0.0f, -90.0f}, 0.3f, 0.1f},
        {objectOf(repairButton), {0.0f, -90.0f}, 0.3f, 0.15f},
        {objectOf(playButton), {0.0f, -90.0f}, 0.3f, 0.2f},
        {buyArea.Get(), {0.0f, -90.0f}, 0.3f, 0.2f},
    };
    for (const Slide& slide : slides) {
        // Skips missing objects and those that `Refresh` has hidden, so the entrance does not
        // bring back a control that does not apply to this car.
        if (slide.object && slide.object->IsActive()) {
            UIFx::FadeSlideIn(slide.object, slide.offset, slide.duration, slide.delay);
        }
    }
    if (lockedBadge && lockedBadge->IsActive()) {
        UIFx::PopIn(&lockedBadge->GetTransform(), 0.25f, 0.22f, 0.7f);
    }
}

} // namespace tolvane
