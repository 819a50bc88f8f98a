#pragma once

#include "engine/core/Transient.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/navigation/OverlayBase.h"

#include <memory>

namespace tolvane {

class ClaimGoldMultiplierWithAdsOverlay;
class DriveDistanceMilestoneOverlay;
class EnhancedButton;
class GameplayScreen;
class GoldMultiplierAdOffer;
class Label;

/// The reward of a reached distance milestone. It opens by itself on the HUD while one is waiting to be claimed, offers
/// more for an ad through the gold offer, and pays on a tap or when its time is up, then opens again for the next one.
/// While it shows, the kilometre bar and the speedometer make room for it.
///
/// A force-close (a pause, the start of a timed event, the end of the scene) pays nothing and leaves the milestone
/// pending; as soon as the HUD is free again, the reward opens anew, or the kilometre bar comes back.
class MilestoneCompletedOverlay final : public OverlayBase {
public:
    static constexpr std::string_view CompletedSfxName = "GoldCollect";
    static constexpr std::string_view CloseInterstitialPlacement = "milestone_close";

    Ref<Label> rewardText;
    Ref<EnhancedButton> claimButton;
    Ref<Transform> tapClaimPulse; // optional
    float tapClaimPulseScale = 1.08f;
    float tapClaimPulseDuration = 0.6f; // s, unscaled, each way
    Ease tapClaimPulseEase = Ease::InOutSine;

    /// Hides it at once, without claiming the reward.
    void ForceClose();
    bool IsBusy() const { return VisibilityState() != UIVisibilityState::Hidden; }
    /// The city's HUD is the active screen.
    static bool IsGameplayActive();
    /// A screen other than the HUD is the active one and fully shown, such as free gold opened from it.
    static bool IsOtherScreenActive();

    float SecondsLeft() const { return _live.secondsLeft; }

private:
    struct Live {
        float secondsLeft = 0.0f;
        float closeSeconds = 0.0f;
        bool resolved = false;
        bool awaitingAd = false;
        bool forceClosing = false;
        bool restoreWhenFree = false; // a force-close left the bar hidden, or a reward waiting
        bool hudWasFree = false;
        std::shared_ptr<GoldMultiplierAdOffer> offer;
        Ref<ClaimGoldMultiplierWithAdsOverlay> offerOverlay;
        Ref<DriveDistanceMilestoneOverlay> distanceBar;
        bool lookedUp = false;
        Tween pulse;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void LookUp();
    static bool IsHudFree();
    void OnPendingChanged();
    bool TryOpen();
    void OfferAdMultiplier(const struct DistanceMilestoneInfo& milestone);
    void OnClaimInitiated();
    void Resolve(bool withAdBonus);
    void ShowDistanceBar();
    void SetSpeedometerVisible(bool visible);

    Transient<Live> _live;
};

} // namespace tolvane
