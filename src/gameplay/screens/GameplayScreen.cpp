/*
 * Runs the general part of the driving and walking display: its life cycle, drift mode, pause,
 * timed events, disconnects and on-foot controls. Button and event handlers are bound in OnCreate,
 * while the car subscriptions and the disconnect handler are brought up to date when the screen
 * shows. OnFrame then compares the present car's parts with those held in _live and resubscribes
 * when they differ, so the handlers stay on the car being driven. OnDestroy undoes the bindings
 * through the references in _live, since the car of that moment may be another one.
 */
#include "gameplay/screens/GameplayScreen.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/hud/ScreenDragArea.h"
#include "gameplay/hud/ScreenJoystick.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "gameplay/screens/PauseScreen.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "monetization/ads/CommercialBreakController.h"
#include "monetization/ads/CommercialBreakFlow.h"
#include "multiplayer/seats/MultiplayerSeatController.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/ui/DisconnectedPopup.h"
#include "multiplayer/ui/MultiplayerPauseScreen.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {
namespace {

// False also when there is no manager, so play without one takes the offline branch in
// OnPauseClicked and UpdateOnFootLayout.
bool IsInOnlineSession() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    return multiplayer && multiplayer->IsInSession();
}

/// The first preset of that name, whatever its letter case; -1 when there is none.
int FindBehaviorIndex(std::string_view name) {
    // Missing settings give the same -1 as an unknown name, and ApplyBehaviorPreset reports both
    // alike.
    const Vexo_Settings* settings = Vexo_Settings::Instance();
    if (!settings) {
        return -1;
    }
    const auto& presets = settings->behaviorTypes;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // With the presets Balanced and Drift in that order, "drift" gives 1.
        if (strings::EqualsIgnoreCase(presets[i].behaviorName, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// Helpers

void GameplayScreen::SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void GameplayScreen::SetActive(const Ref<EnhancedButton>& button, bool active) {
    // The object that carries the button is switched, not the button's own interactable state,
    // which nitro and repairs use.
    if (button) {
        button->Object().SetActive(active);
    }
}

// Car parts

Ref<MainVehicleBehaviour> GameplayScreen::Car() {
    // No manager and no car end alike as an empty Ref, which the part getters below pass on, so
    // their callers need a single check.
    const Ref<GameManager> game = GameManager::Instance();
    return game ? game->SpawnedVehicle() : nullptr;
}

Ref<NitroBehaviour> GameplayScreen::CarNitro() {
    const Ref<MainVehicleBehaviour> car = Car();
    return car ? car->nitroBehaviour : nullptr;
}

Ref<VehicleDamageReceiver> GameplayScreen::CarDamage() {
    const Ref<MainVehicleBehaviour> car = Car();
    return car ? car->damageReceiver : nullptr;
}

Ref<DriftRewardBehaviour> GameplayScreen::CarDrift() {
    const Ref<MainVehicleBehaviour> car = Car();
    return car ? car->driftRewardBehaviour : nullptr;
}

Ref<AirtimeRewardBehaviour> GameplayScreen::CarAirtime() {
    const Ref<MainVehicleBehaviour> car = Car();
    return car ? car->airtimeRewardBehaviour : nullptr;
}

// Life

void GameplayScreen::OnCreate() {
    ScreenBase::OnCreate();
    BindButtons();
    // These three subscriptions last until OnDestroy, so nitro and event changes are also followed
    // while the screen is hidden.
    SaveManager::OnNitroChanged.Add(this, &GameplayScreen::OnNitroCountChanged);
    EventManager::EventStarted.Add(this, &GameplayScreen::OnEventStarted);
    EventManager::EventEnded.Add(this, &GameplayScreen::OnEventEnded);

    // The controller sits on this screen's object; OnBeforeShowing switches it on and OnHidden
    // off. The countdown it is given is a static function, so it needs no pointer back to the
    // screen.
    _live.commercialBreak = &Object().AddComponent<CommercialBreakController>();
    _live.commercialBreak->Configure(&GameplayScreen::PlayCommercialBreakCountdown);
}

void GameplayScreen::OnDestroy() {
    UnbindButtons();
    SaveManager::OnNitroChanged.Remove(this);
    EventManager::EventStarted.Remove(this);
    EventManager::EventEnded.Remove(this);
    // The stored receiver is used here and not CarDamage(), because the handlers sit on the one
    // subscribed last, even if the player has changed cars since.
    if (_live.subscribedDamage) {
        _live.subscribedDamage->OnHealthChanged.Remove(this);
        _live.subscribedDamage->OnHit.Remove(this);
        _live.subscribedDamage->OnBecameCritical.Remove(this);
    }
    if (_live.subscribedDrift) {
        _live.subscribedDrift->DriftStarted.Remove(this);
        _live.subscribedDrift->DriftScoreChanged.Remove(this);
        _live.subscribedDrift->DriftEnded.Remove(this);
    }
    if (_live.subscribedAir) {
        _live.subscribedAir->AirStarted.Remove(this);
        _live.subscribedAir->AirTimeChanged.Remove(this);
        _live.subscribedAir->AirEnded.Remove(this);
    }
    _live.driftTween.Kill();
    _live.airTween.Kill();
    DetachDisconnectHandler();
}

void GameplayScreen::BindButtons() {
    // The screen itself is the key of each subscription, which lets UnbindButtons undo it with
    // Remove(this) alone.
    const auto bind = [this](const Ref<EnhancedButton>& button, void (GameplayScreen::*handler)()) {
        if (button) {
            button->Clicked.Add(this, handler);
        }
    };
    bind(driftButton, &GameplayScreen::OnDriftClicked);
    bind(recoveryButton, &GameplayScreen::OnRecoveryClicked);
    bind(fixButton, &GameplayScreen::OnFixClicked);
    bind(pauseButton, &GameplayScreen::OnPauseClicked);
    bind(nitroButton, &GameplayScreen::OnNitroClicked);
    bind(exitVehicleButton, &GameplayScreen::OnExitVehicleClicked);
    bind(enterVehicleButton, &GameplayScreen::OnEnterVehicleClicked);
    bind(onFootPauseButton, &GameplayScreen::OnPauseClicked);
    bind(jumpButton, &GameplayScreen::OnJumpClicked);
    bind(cameraToggleButton, &GameplayScreen::OnCameraToggleClicked);
}

void GameplayScreen::UnbindButtons() {
    // This list has to name the same buttons as BindButtons: one added there and left out here
    // would not be unsubscribed.
    for (const Ref<EnhancedButton>& button :
         {driftButton, recoveryButton, fixButton, pauseButton, nitroButton, exitVehicleButton, enterVehicleButton,
          onFootPauseButton, jumpButton, cameraToggleButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
}

void GameplayScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    // Drift mode always starts off, so a pause resets it to the normal handling.
    ApplyDrift(false);
    // This clears the boost flag too. If a boost is still running, the next UpdateNitroDisplay
    // brings back its fill and locks the button again.
    RefreshNitroVisual();
    // Must come before ShowCriticalBannerIfImmovable, which judges the receiver subscribed here
    // and does not look up the car itself.
    SyncDamageSubscription();
    RefreshFixVisual();
    HidePopupsNow();
    SyncRewardSubscriptions();
    ShowCriticalBannerIfImmovable();
    // Read anew at each showing, because an event that began before this screen was created sent
    // it no EventStarted.
    _eventLockActive = EventManager::IsEventBlockingHud();
    SetActive(recoveryButton, !_eventLockActive);
    ReconcileSpeedometer();
    if (_live.commercialBreak) {
        _live.commercialBreak->SetActive(true);
    }
    AttachDisconnectHandler();
}

void GameplayScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (_live.commercialBreak) {
        _live.commercialBreak->SetActive(false);
    }
    DetachDisconnectHandler();
}

void GameplayScreen::OnFrame() {
    if (!ShowingOrShown()) {
        return;
    }
    CheckPendingDisconnect();
    // A changed receiver goes through the same steps as a showing, in the same order: subscribe,
    // refresh the gauge, then check whether the car can still move.
    if (CarDamage() != _live.subscribedDamage) {
        SyncDamageSubscription();
        RefreshFixVisual();
        ShowCriticalBannerIfImmovable();
    }
    if (CarDrift() != _live.subscribedDrift || CarAirtime() != _live.subscribedAir) {
        SyncRewardSubscriptions();
    }
    UpdateOnFootLayout();
    UpdateNitroDisplay();
}

// Offered to others

Task<> GameplayScreen::PlayCommercialBreakCountdown(int totalSeconds) {
    return CommercialBreakFlow::PlayCountdownAsync(totalSeconds);
}

void GameplayScreen::ForceCommercialBreakNow() {
    // The controller exists only after OnCreate; an earlier call is logged and dropped, not kept
    // for later.
    if (!_live.commercialBreak) {
        Log::Error("[CommercialBreak] ForceCommercialBreakNow: controller not created (HUD not ready).");
        return;
    }
    _live.commercialBreak->TriggerBreakNow();
}

void GameplayScreen::SetSpeedometerVisible(bool visible) {
    SetActive(speedometerArea, visible);
}

void GameplayScreen::SetHudVisible(bool visible) {
    // Hides by transparency and by giving up input, without closing the screen: this code leaves
    // the subscriptions and the commercial-break clock as they are.
    if (const Ref<FadeGroup> group = CanvasGroup()) {
        group->alpha = visible ? 1.0f : 0.0f;
        group->catchesPointer = visible;
        group->interactable = visible;
    }
}

void GameplayScreen::ReconcileSpeedometer() {
    // The overlay is looked up once and the answer kept. With none found the speedometer is shown.
    if (!_live.milestoneOverlayLookedUp) {
        _live.milestoneOverlayLookedUp = true;
        if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
            _live.milestoneOverlay = ui->GetOverlayUI<MilestoneCompletedOverlay>();
        }
    }
    const Ref<MilestoneCompletedOverlay>& overlay = _live.milestoneOverlay;
    SetSpeedometerVisible(!overlay || !overlay->ShowingOrShown());
}

// Drift mode

void GameplayScreen::OnDriftClicked() {
    ApplyDrift(!_driftEnabled);
}

void GameplayScreen::SetDrift(bool enabled) {
    ApplyDrift(enabled);
}

void GameplayScreen::ApplyDrift(bool enabled) {
    // Each change of drift mode comes through here, so the flag, the button's face and the
    // handling preset move together. The preset is applied even if the flag already had this
    // value, which is how OnBeforeShowing forces the normal handling.
    _driftEnabled = enabled;
    if (driftButton) {
        // An unassigned sprite leaves the present face; the preset below is applied all the same.
        if (const SpritePtr& face = enabled ? driftOnSprite : driftOffSprite) {
            const Ref<CanvasImage> image =
                driftButtonImage ? driftButtonImage : driftButton->Object().GetComponent<CanvasImage>();
            if (image) {
                image->sprite = face;
            }
        }
    }
    ApplyBehaviorPreset(enabled ? driftBehaviorName : normalBehaviorName);
}

void GameplayScreen::ApplyBehaviorPreset(const std::string& behaviorName) const {
    const int index = FindBehaviorIndex(behaviorName);
    // For an unknown name the handling in force is left as it is.
    if (index < 0) {
        Log::Error("[Gameplay] Vexo behavior '" + behaviorName +
                   "' was not found. Check the names under Vexo Settings > Behavior Types.");
        return;
    }
    Vexo::SetBehavior(index);
}

// Pause

void GameplayScreen::OnPauseClicked() {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    if (!ui) {
        return;
    }
    Ref<ScreenBase> screen;
    // Only offline play asks for an interstitial, and it does so before the pause screen is
    // fetched and opened. Online play has a pause screen of its own.
    if (IsInOnlineSession()) {
        screen = ui->GetScreen<MultiplayerPauseScreen>();
    } else {
        ButtonInterstitial::TryShow("pause", "btn_pause");
        screen = ui->GetScreen<PauseScreen>();
    }
    if (screen) {
        screen->Open(false, {});
    }
}

// Timed events

void GameplayScreen::OnEventStarted(EventType /*type*/) {
    // The lock is remembered besides hiding the button, because RecoveryCooldownAsync would
    // otherwise show it again when its wait ends during the event.
    _eventLockActive = true;
    SetActive(recoveryButton, false);
}

void GameplayScreen::OnEventEnded(EventType /*type*/) {
    _eventLockActive = false;
    SetActive(recoveryButton, true);
}

// Online play

void GameplayScreen::AttachDisconnectHandler() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    // The flag keeps a second showing, with no OnHidden in between, from adding the handler again.
    if (multiplayer && !_live.disconnectHandlerAttached) {
        multiplayer->UnexpectedDisconnect.Add(this, &GameplayScreen::OnMultiplayerDisconnected);
        _live.disconnectHandlerAttached = true;
    }
}

void GameplayScreen::DetachDisconnectHandler() {
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        multiplayer->UnexpectedDisconnect.Remove(this);
    }
    // Cleared even when the manager is gone, so that the next showing can attach to a new one.
    _live.disconnectHandlerAttached = false;
}

// The handler is attached only from a showing until OnHidden. This poll picks up a disconnect that
// the manager still holds as pending, and it leads to the same popup.
void GameplayScreen::CheckPendingDisconnect() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (multiplayer && multiplayer->ConsumeUnexpectedDisconnectPending()) {
        OnMultiplayerDisconnected();
    }
}

void GameplayScreen::OnMultiplayerDisconnected() {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    if (const Ref<DisconnectedPopup> popup = ui ? ui->GetPopup<DisconnectedPopup>() : nullptr) {
        popup->Show(false, {});
    }
}

// On foot

void GameplayScreen::UpdateOnFootLayout() {
    const Ref<OnFootModeController> onFoot = OnFootModeController::Instance();
    const bool isOnFoot = onFoot && onFoot->IsOnFoot();
    // The two roots are switched only when the mode changes. The flag starts as false, so the
    // layout has to begin with the driving controls on and the walking ones off.
    if (isOnFoot != _onFootLayoutActive) {
        _onFootLayoutActive = isOnFoot;
        SetActive(vexoControlsRoot, !isOnFoot);
        SetActive(onFootControlsRoot, isOnFoot);
    }
    // Set in each frame, since whether the player may get out can change during a drive; on foot
    // the button is hidden.
    SetActive(exitVehicleButton, !isOnFoot && onFoot && onFoot->CanExitNow());
    if (!isOnFoot) {
        return;
    }
    // In an online session the seat controller, if there is one, answers whether a vehicle can be
    // entered; otherwise the on-foot mode does. onFoot cannot be null here, as isOnFoot required
    // it.
    const MultiplayerSeatController* seats = IsInOnlineSession() ? MultiplayerSeatController::Instance() : nullptr;
    SetActive(enterVehicleButton, seats ? seats->CanEnterAnyVehicleNow() : onFoot->CanEnterNow());
    const Ref<PlayerCharacterController> character = onFoot->Character();
    if (moveJoystick && character) {
        // The stick's value is written over in each frame, whereas the drag below is consumed, so
        // that one movement of the finger turns the camera once.
        character->MoveInput = moveJoystick->Value();
    }
    if (cameraDragArea) {
        const Vec2 look = cameraDragArea->ConsumeDelta();
        onFoot->AddCameraLook(look.x, look.y);
    }
}

void GameplayScreen::OnExitVehicleClicked() {
    // No layout is changed here: UpdateOnFootLayout notices the new mode in a later frame and
    // swaps the controls. Entering works the same way.
    if (const Ref<OnFootModeController> onFoot = OnFootModeController::Instance()) {
        onFoot->ExitVehicle();
    }
}

void GameplayScreen::OnEnterVehicleClicked() {
    if (const Ref<OnFootModeController> onFoot = OnFootModeController::Instance()) {
        onFoot->EnterVehicle();
    }
}

void GameplayScreen::OnJumpClicked() {
    // A jump needs both the mode controller and a character; without either the press is dropped.
    const Ref<OnFootModeController> onFoot = OnFootModeController::Instance();
    if (const Ref<PlayerCharacterController> character = onFoot ? onFoot->Character() : nullptr) {
        character->RequestJump();
    }
}

void GameplayScreen::OnCameraToggleClicked() {
    if (const Ref<OnFootModeController> onFoot = OnFootModeController::Instance()) {
        onFoot->ToggleFirstPerson();
    }
}

} // namespace tolvane
