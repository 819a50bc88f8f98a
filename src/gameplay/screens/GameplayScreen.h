#pragma once

#include "engine/async/Task.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "gameplay/events/EventType.h"
#include "ui/navigation/ScreenBase.h"

#include <string>

namespace tolvane {

class AirtimeRewardBehaviour;
class CanvasImage;
class CommercialBreakController;
class DamageGaugeView;
class DriftRewardBehaviour;
class EnhancedButton;
class Label;
class MainVehicleBehaviour;
class MilestoneCompletedOverlay;
class NitroBehaviour;
class ScreenDragArea;
class ScreenJoystick;
class VehicleDamageReceiver;

/// The heads-up display of the city, open while the player drives or walks. It owns no car and no rule: it binds its
/// buttons to the car that `GameManager` names at the moment (drift handling, recovery, nitro, repair) and to the
/// on-foot mode, mirrors the car's nitro, engine health, drifts and jumps, offers rewarded ads for nitro and repairs,
/// opens the pause screen and hosts the commercial-break clock, which runs only while the screen is shown.
///
/// Every reference is authored and optional: a missing one switches off only what uses it. The bindings to the car
/// follow it lazily, on every showing and in every frame while shown, so a car swapped while the screen is hidden is
/// picked up when it shows again. Drift mode is off whenever the screen shows, also after a pause.
class GameplayScreen final : public ScreenBase {
public:
    static constexpr std::string_view NitroRefillPlacement = "nitro_refill";
    static constexpr std::string_view NitroPolicyEntry = "nitro";
    static constexpr std::string_view NitroActiveHex = "#4BDDEC";

    Ref<EnhancedButton> driftButton;
    Ref<EnhancedButton> recoveryButton;
    Ref<EnhancedButton> fixButton;
    Ref<EnhancedButton> pauseButton;
    Ref<EnhancedButton> nitroButton;
    Ref<SceneObject> vexoControlsRoot;
    Ref<EnhancedButton> exitVehicleButton;
    Ref<SceneObject> onFootControlsRoot;
    Ref<EnhancedButton> enterVehicleButton;
    Ref<EnhancedButton> onFootPauseButton;
    Ref<ScreenJoystick> moveJoystick;
    Ref<ScreenDragArea> cameraDragArea;
    Ref<EnhancedButton> jumpButton;
    Ref<EnhancedButton> cameraToggleButton;

    Ref<Label> nitroCountText;
    Ref<CanvasImage> nitroIconImage;
    Color nitroInactiveColor = Color::Hex(0x7B7B7B);
    Ref<CanvasImage> nitroActiveFill;
    Ref<Label> nitroDurationText;
    Ref<SceneObject> nitroRewardedIconObject;
    int nitroAdRewardAmount = 2; // charges, when the ad policy names none

    Ref<DamageGaugeView> damageGauge;
    Ref<SceneObject> fixAdStateObject; // shown while the engine is damaged
    std::string fixRewardedPlacement = "vehicle_repair";

    Ref<CanvasRect> goldWidget;
    Ref<SceneObject> speedometerArea;
    Ref<SceneObject> driftIndicatorRoot;
    Ref<FadeGroup> driftCanvasGroup;
    Ref<Label> driftScoreText;
    Ref<SceneObject> airIndicatorRoot;
    Ref<FadeGroup> airCanvasGroup;
    Ref<Label> airTimeText;
    SpritePtr driftOnSprite;
    SpritePtr driftOffSprite;
    Ref<CanvasImage> driftButtonImage; // that shows the face; the button's own when unassigned
    std::string driftBehaviorName = "Drift";
    std::string normalBehaviorName = "Balanced";

    float recoveryLiftHeight = 1.5f;            // m
    float recoveryForwardNudgeFraction = 0.05f; // of the lift
    float recoveryCooldownHeight = 80.0f;       // m of world height, above which the button rests
    float recoveryCooldownSeconds = 2.0f;       // unscaled

    /// Where flying coins go.
    Ref<CanvasRect> GoldWidget() const { return goldWidget; }
    bool DriftEnabled() const { return _driftEnabled; }
    bool RepairAdInFlight() const { return _repairAdInFlight; }

    /// The countdown before a commercial break, as the break's controller plays it.
    static Task<> PlayCommercialBreakCountdown(int totalSeconds);
    void ForceCommercialBreakNow();

    void SetSpeedometerVisible(bool visible);
    void SetHudVisible(bool visible);
    void SetDrift(bool enabled);
    void ResetDriftState() { SetDrift(false); }

    /// The two repairs of the engine-damaged banner. The first is paid for already, and answers whether it mended the
    /// car; the banner takes the gold only then.
    bool RepairActiveVehicleInstant();
    void RepairActiveVehicleWithAd();

    // The handlers of the buttons.

    void OnDriftClicked();
    void OnRecoveryClicked();
    void OnFixClicked();
    void OnPauseClicked();
    void OnNitroClicked();
    void OnExitVehicleClicked();
    void OnEnterVehicleClicked();
    void OnJumpClicked();
    void OnCameraToggleClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

private:
    struct Live {
        Ref<VehicleDamageReceiver> subscribedDamage;
        Ref<DriftRewardBehaviour> subscribedDrift;
        Ref<AirtimeRewardBehaviour> subscribedAir;
        Tween driftTween;
        Tween airTween;
        Ref<CommercialBreakController> commercialBreak;
        Ref<MilestoneCompletedOverlay> milestoneOverlay;
        bool milestoneOverlayLookedUp = false;
        bool disconnectHandlerAttached = false;
    };

    void OnFrame() override;

    /// Null-safe; unchanged activity costs nothing.
    static void SetActive(const Ref<SceneObject>& object, bool active);
    static void SetActive(const Ref<EnhancedButton>& button, bool active);

    // Car parts, read afresh from GameManager each time; empty without a car or the part.
    static Ref<MainVehicleBehaviour> Car();
    static Ref<NitroBehaviour> CarNitro();
    static Ref<VehicleDamageReceiver> CarDamage();
    static Ref<DriftRewardBehaviour> CarDrift();
    static Ref<AirtimeRewardBehaviour> CarAirtime();

    void BindButtons();
    void UnbindButtons();
    void ApplyDrift(bool enabled);
    void ApplyBehaviorPreset(const std::string& behaviorName) const;

    void RefreshNitroVisual();
    void UpdateNitroDisplay();
    void OnNitroCountChanged(int count);
    Task<> RefillNitroWithAdAsync();

    void SyncDamageSubscription();
    void RefreshFixVisual();
    void ShowCriticalBannerIfImmovable();
    void ShowEngineDamagedBanner() const;
    void HideEngineDamagedBanner() const;
    void OnVehicleHealthChanged(float health);
    void OnVehicleHit();
    void OnVehicleBecameCritical();
    Task<> RepairWithAdAsync(Ref<VehicleDamageReceiver> receiver, std::string context);
    static void ReportRepair(std::string_view context, std::string_view method);

    void RecoverVehicle() const;
    Task<> RecoveryCooldownAsync();

    void HidePopupsNow();
    void SyncRewardSubscriptions();
    void OnDriftStarted();
    void OnDriftScoreChanged(int points, int gold);
    void OnDriftEnded(int points, int gold);
    void OnAirStarted();
    void OnAirTimeChanged(float seconds, int gold);
    void OnAirEnded(float seconds, int gold);

    void UpdateOnFootLayout();
    void OnEventStarted(EventType type);
    void OnEventEnded(EventType type);
    void ReconcileSpeedometer();
    void AttachDisconnectHandler();
    void DetachDisconnectHandler();
    void OnMultiplayerDisconnected();
    void CheckPendingDisconnect();

    bool _onFootLayoutActive = false;
    bool _driftEnabled = false;
    bool _nitroBoostActive = false;
    bool _repairAdInFlight = false;
    bool _eventLockActive = false;
    Transient<Live> _live;
};

} // namespace tolvane
