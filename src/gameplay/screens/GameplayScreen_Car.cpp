// The parts of the HUD that follow the player's car: nitro, engine health and repairs, recovery, drift and jump popups.

#include "gameplay/screens/GameplayScreen.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/hud/DamageGaugeView.h"
#include "gameplay/hud/EngineDamagedBanner.h"
#include "monetization/ads/AdConfig.h"
#include "monetization/ads/IAdConfigProvider.h"
#include "monetization/ads/IAdService.h"
#include "monetization/analytics/AnalyticsEvents.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

#include <cmath>
#include <limits>

namespace tolvane {
namespace {

constexpr float DriftPunchStrength = 0.2f;
constexpr float DriftPunchSeconds = 0.3f;
constexpr int DriftPunchVibrato = 6;
constexpr float DriftPunchElasticity = 0.8f;
constexpr float DriftFadeSeconds = 0.35f;
constexpr float AirFadeSeconds = 0.25f;

/// The policy's count of charges for one ad, or the fallback without a policy. The count is configured, so it is
/// rounded with halves to even and held to what a charge count can be.
int NitroChargesPerAd(int fallback) {
    const auto* provider = ServiceLocator::TryGetService<IAdConfigProvider>();
    if (!provider) {
        return fallback;
    }
    const double charges = provider->Current().RewardedMultiplier(GameplayScreen::NitroPolicyEntry, fallback);
    // Tested before the conversion, because turning a NaN into an int is undefined.
    if (std::isnan(charges)) {
        return fallback;
    }
    // So 2.5 gives 2, 3.5 gives 4 and -1 is raised to 0. The clamp works in double, so a huge
    // count becomes the largest int before the cast could overflow.
    const double rounded = std::nearbyint(charges);
    return static_cast<int>(math::Clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

Color NitroActiveColor() {
    // White stands in if the hex text cannot be parsed.
    return Color::Parse(GameplayScreen::NitroActiveHex).value_or(Color::White);
}

// A reward of nothing is not shown as "+0".
void ShowDriftText(const Ref<Label>& text, int points, int gold) {
    // 250 points with 12 gold print 250 and a smaller +12 G on the line below; with no gold, just
    // 250.
    if (text && gold > 0) {
        text->Format("{}\n<size=60%>+{} G</size>", points, gold);
    } else if (text) {
        text->Format("{}", points);
    }
}

void ShowAirText(const Ref<Label>& text, int gold) {
    if (text) {
        text->SetText("+" + Format::Grouped(gold));
    }
}

} // namespace

// Nitro

void GameplayScreen::OnNitroCountChanged(int /*count*/) {
    // The count passed in is not used: the refresh reads SaveManager itself, so a showing, a
    // changed count and the end of a boost share one path.
    RefreshNitroVisual();
}

// Puts the button into its resting look for the stored count: with 2 charges the active colour and
// the number, with 0 the inactive colour and the ad mark.
void GameplayScreen::RefreshNitroVisual() {
    // When the count changes during a boost this drops the flag, and the next UpdateNitroDisplay
    // enters the boost look again.
    _nitroBoostActive = false;
    if (nitroButton) {
        nitroButton->SetInteractable(true);
    }
    const int count = SaveManager::NitroCount();
    SetActive(nitroRewardedIconObject, count <= 0);
    if (nitroCountText) {
        nitroCountText->Format("{}", count);
    }
    if (nitroIconImage) {
        nitroIconImage->color = count > 0 ? NitroActiveColor() : nitroInactiveColor;
    }
    if (nitroActiveFill && nitroActiveFill->Object().IsActive()) {
        nitroActiveFill->SetFillAmount(1.0f);
        nitroActiveFill->Object().SetActive(false);
    }
}

// The flag marks the change of state. The setup runs when a boost begins and the resting look
// returns when it ends or the car is gone; in between, only the fill and the seconds are
// rewritten.
void GameplayScreen::UpdateNitroDisplay() {
    const Ref<NitroBehaviour> nitro = CarNitro();
    if (!nitro || !nitro->IsActive()) {
        if (_nitroBoostActive) {
            RefreshNitroVisual();
        }
        return;
    }
    if (!_nitroBoostActive) {
        _nitroBoostActive = true;
        if (nitroButton) {
            nitroButton->SetInteractable(false);
        }
        if (nitroActiveFill) {
            nitroActiveFill->Object().SetActive(true);
        }
        SetActive(nitroRewardedIconObject, false);
    }
    if (nitroActiveFill) {
        nitroActiveFill->SetFillAmount(nitro->NormalizedTimeRemaining());
    }
    if (nitroDurationText) {
        nitroDurationText->Format("{}", nitro->SecondsRemaining());
    }
}

void GameplayScreen::OnNitroClicked() {
    const Ref<NitroBehaviour> nitro = CarNitro();
    // A running boost is checked before the count: the last charge may already be spent, and a
    // press must not open an ad while it burns.
    if (nitro && nitro->IsActive()) {
        return;
    }
    // A refill needs no car, so this comes before the check for one.
    if (SaveManager::NitroCount() <= 0) {
        RefillNitroWithAdAsync().Forget();
        return;
    }
    if (!nitro) {
        Log::Error("[Gameplay] Nitro requested but no active vehicle / NitroBehaviour.");
        return;
    }
    nitro->TryActivate();
}

Task<> GameplayScreen::RefillNitroWithAdAsync() {
    // The button rests while the ad runs, so that a second press cannot ask for another.
    if (nitroButton) {
        nitroButton->SetInteractable(false);
    }
    const bool granted = co_await WatchRewardedAdAsync(std::string(NitroRefillPlacement));
    if (nitroButton) {
        nitroButton->SetInteractable(true);
    }
    if (!granted) {
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
        co_return;
    }
    const int amount = NitroChargesPerAd(nitroAdRewardAmount);
    // The charges and the note that an ad granted them are both entered before Save, so that one
    // save covers the two.
    SaveManager::AddNitro(amount);
    SaveManager::NoteAdGrantedNitro(amount);
    SaveManager::Save();
}

// Engine health and repairs

void GameplayScreen::SyncDamageSubscription() {
    const Ref<VehicleDamageReceiver> current = CarDamage();
    // Without this return, repeated calls for the same car would add the handlers again.
    if (current == _live.subscribedDamage) {
        return;
    }
    // This is a reference to the field itself, so the handlers must be removed before the
    // assignment below makes it name the new receiver.
    if (const Ref<VehicleDamageReceiver>& old = _live.subscribedDamage) {
        old->OnHealthChanged.Remove(this);
        old->OnHit.Remove(this);
        old->OnBecameCritical.Remove(this);
    }
    _live.subscribedDamage = current;
    if (current) {
        current->OnHealthChanged.Add(this, &GameplayScreen::OnVehicleHealthChanged);
        current->OnHit.Add(this, &GameplayScreen::OnVehicleHit);
        current->OnBecameCritical.Add(this, &GameplayScreen::OnVehicleBecameCritical);
    }
}

void GameplayScreen::RefreshFixVisual() {
    if (fixButton) {
        fixButton->SetInteractable(!_repairAdInFlight);
    }
    const Ref<VehicleDamageReceiver> receiver = CarDamage();
    // No car counts as full health, which also hides the ad mark.
    OnVehicleHealthChanged(receiver ? receiver->EngineHealth() : VehicleDamageReceiver::MaxHealth);
}

// Serves both the receiver's event and RefreshFixVisual. The mark shows for anything short of full
// health, the same limit by which OnFixClicked accepts a press.
void GameplayScreen::OnVehicleHealthChanged(float health) {
    if (damageGauge) {
        damageGauge->SetHealth(health);
    }
    SetActive(fixAdStateObject, health < VehicleDamageReceiver::MaxHealth);
}

void GameplayScreen::OnVehicleHit() {
    if (damageGauge) {
        damageGauge->PlayHitFlash();
    }
}

void GameplayScreen::OnVehicleBecameCritical() {
    // During an ad repair the banner would offer what the player is already earning.
    if (!_repairAdInFlight) {
        ShowEngineDamagedBanner();
    }
}

void GameplayScreen::ShowCriticalBannerIfImmovable() {
    // OnBecameCritical tells of the moment a car breaks down; this reads its state, for a car that
    // was already immovable when the screen subscribed to it.
    const Ref<VehicleDamageReceiver>& receiver = _live.subscribedDamage;
    if (receiver && receiver->IsImmovable() && !_repairAdInFlight) {
        ShowEngineDamagedBanner();
    }
}

void GameplayScreen::ShowEngineDamagedBanner() const {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    // Shown again, it would offer its gold repair a second time.
    const Ref<EngineDamagedBanner> banner = ui ? ui->GetOverlayUI<EngineDamagedBanner>() : nullptr;
    if (banner && !banner->ShowingOrShown()) {
        banner->Show(false, {});
    }
}

void GameplayScreen::HideEngineDamagedBanner() const {
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    const Ref<EngineDamagedBanner> banner = ui ? ui->GetOverlayUI<EngineDamagedBanner>() : nullptr;
    // Repairs made with the fix button end here as well, when the banner may not be open.
    if (banner && banner->ShowingOrShown()) {
        banner->Hide(false);
    }
}

void GameplayScreen::OnFixClicked() {
    // The flag is shared with RepairActiveVehicleWithAd, so neither the button nor the banner can
    // start a second ad while one runs.
    if (_repairAdInFlight) {
        return;
    }
    const Ref<VehicleDamageReceiver> receiver = CarDamage();
    if (!receiver) {
        Log::Error("[Gameplay] Fix requested but no active vehicle / VehicleDamageReceiver.");
        return;
    }
    // No ad is spent on an engine that has nothing to mend.
    if (receiver->EngineHealth() >= VehicleDamageReceiver::MaxHealth) {
        return;
    }
    // The context tells a repair from the button apart from one made through the critical banner
    // in the analytics.
    RepairWithAdAsync(receiver, std::string(AnalyticsEvents::Values::ContextInGameNormal)).Forget();
}

bool GameplayScreen::RepairActiveVehicleInstant() {
    const Ref<VehicleDamageReceiver> receiver = CarDamage();
    // This is the one way to fail, and nothing has been changed or reported by then.
    if (!receiver) {
        Log::Error("[Gameplay] Instant repair requested but no active vehicle / VehicleDamageReceiver.");
        return false;
    }
    receiver->ResetAllDamage();
    ReportRepair(AnalyticsEvents::Values::ContextInGameCritical, AnalyticsEvents::Values::RepairMethodGold);
    HideEngineDamagedBanner();
    // Brings the gauge, the mark and the button in line at once, without relying on the receiver
    // to announce its reset.
    RefreshFixVisual();
    return true;
}

void GameplayScreen::RepairActiveVehicleWithAd() {
    if (_repairAdInFlight) {
        return;
    }
    const Ref<VehicleDamageReceiver> receiver = CarDamage();
    if (!receiver) {
        Log::Error("[Gameplay] Ad repair requested but no active vehicle / VehicleDamageReceiver.");
        return;
    }
    RepairWithAdAsync(receiver, std::string(AnalyticsEvents::Values::ContextInGameCritical)).Forget();
}

// Both arguments are taken by value because the coroutine goes on after its caller has returned,
// when references to the caller's locals would dangle. The receiver is the one found at the press,
// so the ad mends that car even if another has been spawned meanwhile.
Task<> GameplayScreen::RepairWithAdAsync(Ref<VehicleDamageReceiver> receiver, std::string context) {
    _repairAdInFlight = true;
    if (fixButton) {
        fixButton->SetInteractable(false);
    }
    const bool granted = co_await WatchRewardedAdAsync(fixRewardedPlacement);
    // Cleared before the outcome is judged, so that an ad without reward also frees the repairs,
    // and before RefreshFixVisual, which derives the button's state from this flag.
    _repairAdInFlight = false;
    if (fixButton) {
        fixButton->SetInteractable(true);
    }
    if (!granted) {
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
        co_return;
    }
    if (receiver) {
        receiver->ResetAllDamage();
    }
    ReportRepair(context, AnalyticsEvents::Values::RepairMethodRewarded);
    HideEngineDamagedBanner();
    RefreshFixVisual();
}

void GameplayScreen::ReportRepair(std::string_view context, std::string_view method) {
    namespace Params = AnalyticsEvents::Params;
    ReportAnalytics(AnalyticsEvents::RepairTriggered, {{Params::Context, AnalyticsEventParameter::StringParam(context)},
                                                       {Params::Method, AnalyticsEventParameter::StringParam(method)}});
}

// Recovery

void GameplayScreen::OnRecoveryClicked() {
    RecoverVehicle();
    const Ref<MainVehicleBehaviour> car = Car();
    // The height is read after the recovery. With the limit at 80, a car at 95 m hides the button
    // for a while, and one at exactly 80 does not.
    if (car && recoveryButton && car->GetTransform().Position().y > recoveryCooldownHeight) {
        RecoveryCooldownAsync().Forget();
    }
}

void GameplayScreen::RecoverVehicle() const {
    const Ref<MainVehicleBehaviour> car = Car();
    if (!car) {
        Log::Error("[Gameplay] Recovery requested but no active vehicle is spawned.");
        return;
    }
    const Ref<RigidBody> body = car->rigidbody;
    if (!body) {
        Log::Error("[Gameplay] Recovery requested but the active vehicle has no Rigidbody.");
        return;
    }
    if (car->airtimeRewardBehaviour) {
        // Told before the teleport, since the lift and the drop that follow are no jump.
        car->airtimeRewardBehaviour->NotifyExternalReset();
    }
    // Only the yaw is kept: a car pitched by 30 degrees and facing 90 comes back level, still
    // facing 90.
    const float yaw = math::EulerAngles(body->Rotation()).y;
    const Quat heading = math::Euler(0.0f, yaw, 0.0f);
    const Vec3 forward = heading * math::Forward;
    // With the defaults the car goes 1.5 m up and 1.5 * 0.05 = 0.075 m forward. This place is used
    // as it stands when no clear ground is found.
    Vec3 lifted = body->Position() + math::Up * recoveryLiftHeight +
                  forward * (recoveryLiftHeight * recoveryForwardNudgeFraction);
    // Above clear ground near there: a car wedged against a wall or sunk under a deck comes out beside it.
    if (const std::optional<Pose> ground = VehicleSetDown::FindClearGround(
            *body, {lifted - math::Up * recoveryLiftHeight, heading}, recoveryLiftHeight)) {
        // The search was given the pose without the lift, so the lift is added back: ground at a
        // height of 12 puts the car at 13.5.
        lifted = ground->position + math::Up * recoveryLiftHeight;
    }
    body->Teleport({lifted, heading});
    // Left over, the spin would tip the levelled car again.
    body->SetAngularVelocity(Vec3(0.0f));
    Vec3 velocity = body->Velocity();
    // Only the fall is taken out: a velocity of (8, -12, 3) becomes (8, 0, 3), while an upward
    // speed stays.
    velocity.y = std::max(velocity.y, 0.0f);
    body->SetVelocity(velocity);
    Physics::SyncTransforms();
}

Task<> GameplayScreen::RecoveryCooldownAsync() {
    SetActive(recoveryButton, false);
    // Unscaled time keeps the wait at its length when game time is slowed or stopped.
    co_await DelayUnscaled(recoveryCooldownSeconds, Lifetime());
    // An event that began during the wait keeps the button hidden, and OnEventEnded shows it
    // later.
    if (!_eventLockActive) {
        SetActive(recoveryButton, true);
    }
}

// Drift and jump popups

void GameplayScreen::HidePopupsNow() {
    // The tweens go first, or one still running could write its alpha or scale over the values set
    // below. The indicators are left hidden but at full alpha, and the drift one at full scale,
    // ready for their next use.
    _live.driftTween.Kill();
    _live.airTween.Kill();
    for (const Ref<FadeGroup>& group : {driftCanvasGroup, airCanvasGroup}) {
        if (group) {
            group->alpha = 1.0f;
        }
    }
    if (driftIndicatorRoot) {
        driftIndicatorRoot->GetTransform().SetLocalScale(Vec3(1.0f));
    }
    SetActive(driftIndicatorRoot, false);
    SetActive(airIndicatorRoot, false);
}

void GameplayScreen::SyncRewardSubscriptions() {
    const Ref<DriftRewardBehaviour> drift = CarDrift();
    // Drift and airtime are compared separately, so a change of one leaves the handlers of the
    // other in place.
    if (drift != _live.subscribedDrift) {
        // As with the damage receiver, removal has to come before the field is assigned, because
        // this name refers to the field.
        if (const Ref<DriftRewardBehaviour>& old = _live.subscribedDrift) {
            old->DriftStarted.Remove(this);
            old->DriftScoreChanged.Remove(this);
            old->DriftEnded.Remove(this);
        }
        _live.subscribedDrift = drift;
        if (drift) {
            drift->DriftStarted.Add(this, &GameplayScreen::OnDriftStarted);
            drift->DriftScoreChanged.Add(this, &GameplayScreen::OnDriftScoreChanged);
            drift->DriftEnded.Add(this, &GameplayScreen::OnDriftEnded);
        }
    }
    const Ref<AirtimeRewardBehaviour> air = CarAirtime();
    if (air != _live.subscribedAir) {
        if (const Ref<AirtimeRewardBehaviour>& old = _live.subscribedAir) {
            old->AirStarted.Remove(this);
            old->AirTimeChanged.Remove(this);
            old->AirEnded.Remove(this);
        }
        _live.subscribedAir = air;
        if (air) {
            air->AirStarted.Add(this, &GameplayScreen::OnAirStarted);
            air->AirTimeChanged.Add(this, &GameplayScreen::OnAirTimeChanged);
            air->AirEnded.Add(this, &GameplayScreen::OnAirEnded);
        }
    }
}

void GameplayScreen::OnDriftStarted() {
    // A drift can begin while the popup of the last one is still fading. That tween would fade the
    // new popup and switch it off, and it may have stopped halfway, so alpha and scale are
    // restored as well.
    _live.driftTween.Kill();
    if (driftCanvasGroup) {
        driftCanvasGroup->alpha = 1.0f;
    }
    if (driftIndicatorRoot) {
        driftIndicatorRoot->GetTransform().SetLocalScale(Vec3(1.0f));
    }
    ShowDriftText(driftScoreText, 0, 0);
    SetActive(driftIndicatorRoot, true);
}

void GameplayScreen::OnDriftScoreChanged(int points, int gold) {
    ShowDriftText(driftScoreText, points, gold);
}

void GameplayScreen::OnDriftEnded(int points, int gold) {
    ShowDriftText(driftScoreText, points, gold);
    _live.driftTween.Kill();
    if (!driftIndicatorRoot) {
        return;
    }
    SceneObject& root = *driftIndicatorRoot;
    TweenSequence sequence;
    sequence.Then(tweens::PunchScale(root.GetTransform(), DriftPunchStrength, DriftPunchSeconds, DriftPunchVibrato,
                                     DriftPunchElasticity));
    if (driftCanvasGroup) {
        sequence.Then(tweens::Fade(*driftCanvasGroup, 0.0f, DriftFadeSeconds));
    } else {
        // Without a group to fade, the popup stands for the same 0.35 s and goes at the same
        // moment.
        sequence.Pause(DriftFadeSeconds);
    }
    // The object is captured by reference, so the tween must not outlive it; the next line names
    // it as the tween's owner.
    sequence.Call([&root] { root.SetActive(false); });
    _live.driftTween = sequence.Unscaled().OwnedBy(root);
}

void GameplayScreen::OnAirStarted() {
    // The indicator waits for the first gold: a jump that earns nothing, like the drop after a recovery, shows none.
    _live.airTween.Kill();
    SetActive(airIndicatorRoot, false);
}

void GameplayScreen::OnAirTimeChanged(float /*seconds*/, int gold) {
    if (gold <= 0) {
        return;
    }
    ShowAirText(airTimeText, gold);
    // The first update with gold opens the indicator, and later ones change just the number. Alpha
    // is set before opening, since the last fade may have left it at 0.
    if (airIndicatorRoot && !airIndicatorRoot->IsActive()) {
        if (airCanvasGroup) {
            airCanvasGroup->alpha = 1.0f;
        }
        airIndicatorRoot->SetActive(true);
    }
}

void GameplayScreen::OnAirEnded(float /*seconds*/, int /*gold*/) {
    _live.airTween.Kill();
    // A jump without gold never opened the indicator, so there is nothing to end.
    if (!airIndicatorRoot || !airIndicatorRoot->IsActive()) {
        return;
    }
    if (!airCanvasGroup) {
        airIndicatorRoot->SetActive(false);
        return;
    }
    SceneObject& root = *airIndicatorRoot;
    // The last amount stays readable during the 0.25 s fade, and the object is switched off only
    // on completion. If a new jump kills the tween first, OnAirStarted hides the indicator itself.
    _live.airTween =
        tweens::Fade(*airCanvasGroup, 0.0f, AirFadeSeconds).Unscaled().OwnedBy(root).WhenCompleted([&root] {
            root.SetActive(false);
        });
}

} // namespace tolvane
