/*
 * Switches a coin between active, when it spins and can be taken, and passive, when it is dimmed
 * and waits out its cooldown. Collect pays, records the pickup time under goldId and enters the
 * passive state; the timer widget's completion or, without a widget, OnFrame brings the coin back.
 * RestoreFromSave chooses the state from the saved time, on start and again on the first frame
 * after a pooled coin is re-enabled. EnterPassive and EnterActive may run again in the state they
 * set, so the steps below them guard against repeats.
 */
#include "gameplay/gold/Gold.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "gameplay/scenery/ShrinkOnTrigger.h"
#include "gameplay/screens/FreeGoldConfig.h"
#include "monetization/analytics/AnalyticsEvents.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/audio/SFXManager.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "ui/widgets/TimerTextWidget.h"

namespace tolvane {
namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

const PropertyId& Gold::ColorId() {
    static const PropertyId id("_Color");
    return id;
}

void Gold::OnBonusClaimed(int bonus) {
    SaveManager::AddGolds(bonus);
    SaveManager::Save();
}

// With a reward of 1000 and a multiplier of 5 this is 1000 x 4 = 4000; a multiplier of 1 offers
// nothing more.
int Gold::ClaimBonus() const {
    return math::SaturatingMultiply(baseReward, math::SaturatingAdd(claimMultiplier, -1));
}

void Gold::OnCreate() {
    if (Collider* const collider = Object().GetComponent<Collider>()) {
        collider->SetTrigger(true);
    }
}

void Gold::OnEnable() {
    // A pooled coin that comes back may stand for another marker now; its spawner names it after this call.
    _live.restorePending = _live.started;
}

void Gold::OnStart() {
    _live.started = true;
    RestoreFromSave();
}

void Gold::OnDestroy() {
    KillFade();
    if (timerWidget) {
        timerWidget->OnTimerCompleted.Remove(this);
    }
    Undim();
}

void Gold::OnTriggerEnter(Collider& other) {
    // The tag is read from the root, so any collider of a vehicle can take the coin. Collect turns
    // it passive, so a second collider of the same vehicle is not paid again.
    if (!_live.isPassive && other.Object().Root().Tag() == vehicleTag) {
        Collect();
    }
}

void Gold::Collect() {
    SFXManager::Play(CollectSfxName);
    // Added before the Save below, so that one flush covers both the gold and the pickup time.
    SaveManager::AddGolds(baseReward);
    ReportAnalytics(AnalyticsEvents::GoldCollected,
                    {{AnalyticsEvents::Params::Amount, AnalyticsEventParameter::LongParam(baseReward)},
                     {AnalyticsEvents::Params::GoldIndexId, AnalyticsEventParameter::LongParam(_goldIndex)}});
    Collected();

    const std::int64_t now = Time::UnixSeconds();
    if (!goldId.empty()) {
        SaveManager::SetGoldCollected(goldId, now);
        SaveManager::Save();
    }
    // Uses the same now as the saved time, so a reload works out the same end. The coin is passive
    // before ClaimRequested is raised, so listeners find it in its new state.
    EnterPassive(now + CooldownWholeSeconds(), true);

    if (ClaimRequested.HasListeners()) {
        ClaimRequested(
            {.BaseReward = baseReward,
             .Multiplier = claimMultiplier,
             .Bonus = ClaimBonus(),
             .PopupSeconds =
                 VarnexConfigResolver::Get<FreeGoldConfig>(VarnexFlagKeys::FreeGoldConfig)->claimPopupSeconds,
             .OnClaimed = &Gold::OnBonusClaimed});
    }
}

void Gold::RestoreFromSave() {
    _live.restorePending = false;
    // -1 stands for no recorded pickup and leads to EnterActive below.
    std::int64_t collected = goldId.empty() ? -1 : SaveManager::GetGoldCollectedTime(goldId);
    const std::int64_t now = Time::UnixSeconds();
    if (collected > now) {
        // Taken later than now: the device's clock has been set back since, or the save is damaged. No cooldown lasts
        // longer than its own length, so this one runs from now, and the save says so, or every start would begin it
        // anew.
        collected = now;
        SaveManager::SetGoldCollected(goldId, now);
        SaveManager::Save();
    }
    // Taken at 1000 with a cooldown of 1800, the coin is still passive at 2799 and active at 2800.
    if (collected >= 0 && now < collected + CooldownWholeSeconds()) {
        EnterPassive(collected + CooldownWholeSeconds(), false);
        return;
    }
    EnterActive();
}

void Gold::EnterPassive(std::int64_t untilUnixSeconds, bool withParticles) {
    _live.isPassive = true;
    // OnFrame wakes a coin without a timer widget by this time.
    _live.reactivateUnixSeconds = untilUnixSeconds;
    SetActive(activeVisual, false);
    SetActive(passiveVisual, true);
    Dim();
    SetActive(glowObject, false);
    SetActive(particleIdle, false);
    if (withParticles && collectVfx) {
        collectVfx->PlayParticles();
    }
    StartCountdown(untilUnixSeconds);
}

void Gold::EnterActive() {
    _live.isPassive = false;
    // Every coin of the city comes here as it is placed: flush only when there was an entry to remove.
    if (!goldId.empty() && SaveManager::GetGoldCollectedTime(goldId) != -1) {
        SaveManager::ClearGoldCollected(goldId);
        SaveManager::Save();
    }
    StopCountdown();
    SetActive(passiveVisual, false);
    SetActive(activeVisual, true);
    Undim();
    SetActive(glowObject, true);
    SetActive(particleIdle, true);
}

void Gold::StartCountdown(std::int64_t untilUnixSeconds) {
    if (!timerWidget) {
        return;
    }
    SetActive(&timerWidget->Object(), true);
    SetActive(timerBG, true);
    // A fade-out still running from StopCountdown would end by switching these objects off again,
    // so it is ended before the fade-in starts.
    KillFade();
    if (timerCanvasGroup) {
        timerCanvasGroup->Object().SetActive(true);
        timerCanvasGroup->alpha = 0.0f;
        _live.fade =
            tweens::Fade(*timerCanvasGroup, 1.0f, timerFadeDuration).Eased(Ease::OutQuad).Unscaled().OwnedBy(*this);
    }
    // A coin restored while already passive comes here again; the flag keeps it from subscribing
    // twice.
    if (!_live.listensToTimer) {
        timerWidget->OnTimerCompleted.Add(this, &Gold::OnTimerCompleted);
        _live.listensToTimer = true;
    }
    // Held at zero in case the end has passed since the caller checked it.
    timerWidget->StartTimer(std::max<std::int64_t>(0, untilUnixSeconds - Time::UnixSeconds()));
}

void Gold::StopCountdown() {
    if (!timerWidget) {
        return;
    }
    // Removed before StopTimer, so nothing raised by the stop can reach OnTimerCompleted.
    timerWidget->OnTimerCompleted.Remove(this);
    _live.listensToTimer = false;
    timerWidget->StopTimer();

    // The lambda runs when the fade ends, so it holds its own references instead of this and tests
    // each before use.
    const Ref<TimerTextWidget> widget = timerWidget;
    const Ref<SceneObject> background = timerBG;
    const Ref<FadeGroup> canvas = timerCanvasGroup;
    const auto switchOff = [widget, background, canvas] {
        SetActive(widget ? &widget->Object() : nullptr, false);
        SetActive(background, false);
        SetActive(canvas ? &canvas->Object() : nullptr, false);
    };
    KillFade();
    // Nobody would see a fade on a canvas that is not active, so everything is switched off at
    // once.
    if (!canvas || !canvas->Object().IsActiveInHierarchy()) {
        switchOff();
        return;
    }
    _live.fade = tweens::Fade(*canvas, 0.0f, timerFadeDuration)
                     .Eased(Ease::InQuad)
                     .Unscaled()
                     .OwnedBy(*this)
                     .WhenCompleted(switchOff);
}

void Gold::OnTimerCompleted() {
    if (_live.isPassive) {
        EnterActive();
    }
}

void Gold::OnFrame() {
    // Done first, so the rest of the frame works with the state of the marker the coin stands for
    // now.
    if (_live.restorePending) {
        RestoreFromSave();
    }
    if (!_live.isPassive) {
        Spin();
    } else if (!timerWidget && _live.reactivateUnixSeconds - Time::UnixSeconds() <= 0) {
        EnterActive();
    }
}

void Gold::Spin() {
    if (rotationSpeed == 0.0f) {
        return;
    }
    Transform& spun = rotationTarget ? *rotationTarget : activeVisual ? activeVisual->GetTransform() : GetTransform();
    // A coin that no camera can draw keeps its turn for when one can: most of the city's coins are out of sight.
    _live.unspunDegrees += rotationSpeed * Time::Delta();
    if (Camera::AnyMayShow(spun.Position(), SpinShownWithin, spun.Object().Layer())) {
        // The exchange hands over the kept degrees and sets them to zero. At 90 degrees a second,
        // a coin unseen for 2 s makes up 180 degrees in one turn.
        spun.SetRotation(math::AngleAxis(std::exchange(_live.unspunDegrees, 0.0f), math::Up) * spun.Rotation());
    }
}

void Gold::Dim() {
    // A filled list means the coin is dimmed already. Going on would record the copies as the
    // shared materials, and Undim would then bring back the dimmed look.
    if (!_live.dimmed.empty()) {
        return;
    }
    for (const Ref<Drawable>& renderer : coinRenderers) {
        if (!renderer || !renderer->SharedMaterial()) {
            continue;
        }
        Dimmed dimmed{.renderer = renderer, .shared = renderer->SharedMaterial()};
        // Alpha is changed on a copy, so other objects drawn with the shared material keep theirs.
        // A material without the colour property gets an unchanged copy.
        dimmed.copy = std::make_shared<Material>(*dimmed.shared);
        if (const std::optional<Color> color = dimmed.copy->GetColor(ColorId())) {
            dimmed.copy->SetColor(ColorId(), color->WithAlpha(passiveAlpha));
            // Alpha shows only on a blended surface.
            if (passiveAlpha < 1.0f && dimmed.copy->blend == Blend::Opaque) {
                dimmed.copy->blend = Blend::Alpha;
            }
        }
        renderer->materials.at(0) = dimmed.copy;
        _live.dimmed.push_back(std::move(dimmed));
    }
}

void Gold::Undim() {
    for (const Dimmed& dimmed : _live.dimmed) {
        if (dimmed.renderer) {
            dimmed.renderer->materials.at(0) = dimmed.shared;
        }
    }
    _live.dimmed.clear(); // the copies go with the last reference
}

void Gold::KillFade() {
    _live.fade.Kill();
    _live.fade = {};
}

std::int64_t Gold::CooldownWholeSeconds() const {
    // The fraction is cut off, so 1800.9 gives 1800. Negative, infinite and NaN cooldowns give 0,
    // and the upper limit keeps the cast within range.
    return std::isfinite(cooldownSeconds) ? static_cast<std::int64_t>(std::clamp(cooldownSeconds, 0.0f, 1e12f)) : 0;
}

} // namespace tolvane
