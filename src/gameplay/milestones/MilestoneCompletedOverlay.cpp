/*
 * Opens the reward for the next pending milestone, waits for a tap, an ad or the end of the
 * countdown, and claims through DistanceMilestoneManager. TryOpen is the way in, called when the
 * pending milestones change, when the HUD becomes free, and from OnHidden for the next one in
 * line. Resolve pays and ForceClose does not; both mark the showing as resolved and withdraw the
 * ad offer, and OnHidden tells them apart by forceClosing. OnShowed resets the countdown and the
 * flags of a showing.
 */
#include "gameplay/milestones/MilestoneCompletedOverlay.h"

#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/gold/GoldMultiplierAdOffer.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/screens/GameplayScreen.h"
#include "monetization/ads/IAdGatingService.h"
#include "monetization/ads/IAdService.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/audio/SFXManager.h"
#include "shell/format/GoldFormat.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

// Null both when another screen is active and when the HUD is active but hidden, so callers need
// only one test.
Ref<GameplayScreen> ActiveGameplayScreen() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (!ui) {
        return nullptr;
    }
    // A pause leaves the HUD the active screen underneath it, but hidden.
    const Ref<ScreenBase>& screen = ui->ActiveScreen().screen;
    auto* const gameplay = screen ? dynamic_cast<GameplayScreen*>(screen.Get()) : nullptr;
    return gameplay && gameplay->ShowingOrShown() ? Ref<GameplayScreen>(gameplay) : nullptr;
}

void ReportCompleted(const DistanceMilestoneInfo& milestone, int multiplier) {
    if (!milestone.IsValid()) {
        return;
    }
    // Multiplied in 64 bits: a reward of 1,000,000,000 times 3 would not fit an int.
    ReportAnalytics("distance_milestone_completed",
                    {{"milestone_km", AnalyticsEventParameter::LongParam(milestone.thresholdKm)},
                     {"reward_gold", AnalyticsEventParameter::LongParam(std::int64_t{milestone.rewardGold} *
                                                                        std::int64_t{multiplier})}});
}

void ShowCloseInterstitial() {
    const auto* gating = ServiceLocator::TryGetService<IAdGatingService>();
    if (!gating || !gating->MilestoneCloseInterEnabled() || !gating->CanShowInterstitial()) {
        return;
    }
    if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
        // Started and not awaited, so that the claim and the hiding go on without it.
        ads->ShowInterstitialAdAsync(std::string(MilestoneCompletedOverlay::CloseInterstitialPlacement), false)
            .Forget();
    }
}

} // namespace

bool MilestoneCompletedOverlay::IsGameplayActive() {
    return ActiveGameplayScreen() != nullptr;
}

bool MilestoneCompletedOverlay::IsOtherScreenActive() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    const ScreenBase* const screen = ui ? ui->ActiveScreen().screen.Get() : nullptr;
    // Fully shown: a pause that is closing hands the HUD its overlays back while it still counts as active.
    return screen && !dynamic_cast<const GameplayScreen*>(screen) &&
           screen->VisibilityState() == UIVisibilityState::Showed;
}

void MilestoneCompletedOverlay::OnCreate() {
    OverlayBase::OnCreate();
    if (claimButton) {
        claimButton->Clicked.Add(this, [this] { Resolve(false); });
    }
}

void MilestoneCompletedOverlay::OnEnable() {
    DistanceMilestoneManager::OnPendingChanged.Add(this, &MilestoneCompletedOverlay::OnPendingChanged);
    // A milestone may have become pending while this was disabled and not subscribed, so it checks
    // once by itself.
    OnPendingChanged();
}

void MilestoneCompletedOverlay::OnDisable() {
    DistanceMilestoneManager::OnPendingChanged.Remove(this);
}

void MilestoneCompletedOverlay::OnDestroy() {
    DistanceMilestoneManager::OnPendingChanged.Remove(this);
    _live.pulse.Kill();
}

void MilestoneCompletedOverlay::LookUp() {
    // Marked before the search, so the search runs once even if it finds nothing; the refs may
    // stay null and are tested at each use.
    if (std::exchange(_live.lookedUp, true)) {
        return;
    }
    if (const Ref<GameUIManager> ui = GameUIManager::Instance()) {
        _live.offerOverlay = ui->GetOverlayUI<ClaimGoldMultiplierWithAdsOverlay>();
        _live.distanceBar = ui->GetOverlayUI<DriveDistanceMilestoneOverlay>();
    }
}

void MilestoneCompletedOverlay::OnPendingChanged() {
    TryOpen();
}

bool MilestoneCompletedOverlay::TryOpen() {
    // Anything but Hidden refuses, so a popup still on its way out is not opened again; OnHidden
    // makes the next attempt.
    if (VisibilityState() != UIVisibilityState::Hidden || !IsHudFree() || !DistanceMilestoneManager::HasPending()) {
        return false;
    }
    _live.restoreWhenFree = false;
    Show(false);
    return true;
}

void MilestoneCompletedOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    SFXManager::Play(CompletedSfxName);
    _live.resolved = false;
    _live.awaitingAd = false;
    _live.forceClosing = false;
    // The same figure goes to the ad offer below, so that both are given the same time.
    _live.closeSeconds = DistanceMilestoneManager::PopupCloseSeconds();
    _live.secondsLeft = _live.closeSeconds;
    const DistanceMilestoneInfo milestone = DistanceMilestoneManager::NextPending();
    if (rewardText) {
        rewardText->SetText(milestone.IsValid() ? GoldFormat::Abbreviate(milestone.rewardGold) : std::string());
    }
    if (claimButton) {
        claimButton->SetInteractable(true);
    }
    LookUp();
    if (_live.distanceBar && _live.distanceBar->ShowingOrShown()) {
        _live.distanceBar->Hide(true);
    }
    SetSpeedometerVisible(false);
    OfferAdMultiplier(milestone);
    _live.pulse.Kill();
    if (tapClaimPulse) {
        tapClaimPulse->SetLocalScale(Vec3(1.0f));
        _live.pulse = tweens::Scale(*tapClaimPulse, tapClaimPulseScale, tapClaimPulseDuration)
                          .Eased(tapClaimPulseEase)
                          .Forever()
                          .Unscaled()
                          .OwnedBy(*tapClaimPulse);
    }
}

// The offer's callbacks lead back here: one resolves with the ad bonus, one without, and one
// reports that the claim has begun. The offer is remembered only if the gold overlay takes it, so
// Resolve and ForceClose ask to close nothing but their own.
void MilestoneCompletedOverlay::OfferAdMultiplier(const DistanceMilestoneInfo& milestone) {
    _live.offer = nullptr;
    if (!_live.offerOverlay) {
        Log::Error("ClaimGoldMultiplierWithAdsOverlay not found");
        return;
    }
    if (_live.offerOverlay->IsBusy()) {
        return;
    }
    const int multiplier = DistanceMilestoneManager::RewardAdMultiplier();
    // The bonus is what comes on top of the plain reward: 1000 gold at a multiplier of 3 gives
    // 1000 * 2 = 2000 extra, 3000 in all. An invalid milestone gives 0.
    const int bonus =
        milestone.IsValid() ? math::SaturatingMultiply(milestone.rewardGold, math::SaturatingAdd(multiplier, -1)) : 0;
    auto offer = std::make_shared<GoldMultiplierAdOffer>(
        multiplier, bonus, _live.closeSeconds, [this] { Resolve(true); }, [this] { Resolve(false); }, nullptr,
        [this] { OnClaimInitiated(); });
    if (_live.offerOverlay->TryShowOffer(offer)) {
        _live.offer = std::move(offer);
    }
}

void MilestoneCompletedOverlay::OnClaimInitiated() {
    // Stops the countdown in OnFrame, and with the button off as well, the plain reward is not
    // claimed while the ad is under way.
    _live.awaitingAd = true;
    if (claimButton) {
        claimButton->SetInteractable(false);
    }
}

bool MilestoneCompletedOverlay::IsHudFree() {
    return IsGameplayActive() && !EventManager::IsEventBlockingHud();
}

void MilestoneCompletedOverlay::OnFrame() {
    const bool hudFree = IsHudFree();
    // Recorded ahead of the early returns, so that the change to free is seen in exactly one
    // frame. It starts as false, so the first free frame counts as a change too.
    const bool hudWasFree = std::exchange(_live.hudWasFree, hudFree);
    const bool hudFreed = hudFree && !hudWasFree;
    if (VisibilityState() == UIVisibilityState::Showed && IsOtherScreenActive()) {
        ForceClose(); // a screen opened over the HUD; the reward waits for the HUD's return
        return;
    }
    if (VisibilityState() != UIVisibilityState::Hidden) {
        _live.restoreWhenFree = false; // shown again, by whoever set it aside
    } else if (hudFreed || (hudFree && _live.restoreWhenFree)) {
        // The HUD has just come up, or back from what forced this closed: a milestone reached meanwhile, or on an
        // earlier drive, is offered now; what a force-close hid comes back.
        if (!TryOpen() && std::exchange(_live.restoreWhenFree, false)) {
            // With the popup hidden and the HUD free, TryOpen fails only for want of a pending
            // milestone, so the bar returns instead.
            ShowDistanceBar();
        }
        return;
    }
    // Time counts only once the popup is fully shown; its entrance takes nothing off the
    // countdown.
    if (_live.resolved || _live.awaitingAd || VisibilityState() != UIVisibilityState::Showed) {
        return;
    }
    _live.secondsLeft -= Time::UnscaledDelta();
    if (_live.secondsLeft <= 0.0f) {
        Resolve(false);
    }
}

void MilestoneCompletedOverlay::Resolve(bool withAdBonus) {
    // The tap, the countdown and the offer's callbacks can all arrive here; the first one settles
    // the showing and later ones do nothing.
    if (_live.resolved || IsDestroyed()) {
        return;
    }
    // Set before claiming and closing the offer, so that a callback raised by either finds the
    // showing settled and cannot pay twice.
    _live.resolved = true;
    // Read before the claim, after which the next pending milestone would be a different one.
    const DistanceMilestoneInfo milestone = DistanceMilestoneManager::NextPending();
    ReportCompleted(milestone, withAdBonus ? DistanceMilestoneManager::RewardAdMultiplier() : 1);
    if (withAdBonus) {
        DistanceMilestoneManager::ClaimNextPendingWithAdBonus();
    } else {
        DistanceMilestoneManager::ClaimNextPending();
        // Belongs to the plain claim only; a player who took the ad bonus gets no interstitial on
        // top.
        ShowCloseInterstitial();
    }
    if (_live.offerOverlay && _live.offer) {
        _live.offerOverlay->RequestClose(_live.offer);
    }
    _live.offer = nullptr;
    if (ShowingOrShown()) {
        Hide();
    }
}

void MilestoneCompletedOverlay::ForceClose() {
    // Resolved without a claim: a late callback from the offer now pays nothing, and the milestone
    // stays pending.
    _live.resolved = true;
    // An offer left standing would pay into the next showing.
    if (_live.offerOverlay && _live.offer) {
        _live.offerOverlay->RequestClose(_live.offer);
    }
    _live.offer = nullptr;
    // A popup that is hidden or already hiding is not marked as forced, so its OnHidden takes the
    // normal course.
    if (!ShowingOrShown()) {
        return;
    }
    // Both flags must be set before Hide, since an immediate hide may reach OnHidden within the
    // call.
    _live.forceClosing = true;
    _live.restoreWhenFree = true;
    Hide(true);
}

void MilestoneCompletedOverlay::OnHidden(bool immediate) {
    OverlayBase::OnHidden(immediate);
    // The pulse can stop anywhere between its two sizes, so the scale is put back to 1 for the
    // next showing.
    _live.pulse.Kill();
    if (tapClaimPulse) {
        tapClaimPulse->SetLocalScale(Vec3(1.0f));
    }
    // After a force-close nothing is reopened here; OnFrame does that through restoreWhenFree.
    if (std::exchange(_live.forceClosing, false)) {
        return;
    }
    // With two milestones pending, the second opens straight after the first, and the bar stays
    // away until the last one is done.
    if (IsGameplayActive() && DistanceMilestoneManager::HasPending()) {
        TryOpen();
        if (ShowingOrShown()) {
            return;
        }
    }
    ShowDistanceBar();
    SetSpeedometerVisible(true);
}

void MilestoneCompletedOverlay::ShowDistanceBar() {
    LookUp();
    if (_live.distanceBar && !_live.distanceBar->ShowingOrShown()) {
        _live.distanceBar->Show(true);
    }
}

void MilestoneCompletedOverlay::SetSpeedometerVisible(bool visible) {
    if (const Ref<GameplayScreen> screen = ActiveGameplayScreen()) {
        screen->SetSpeedometerVisible(visible);
    }
}

} // namespace tolvane
