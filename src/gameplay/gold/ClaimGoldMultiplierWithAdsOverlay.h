#pragma once

#include "ui/navigation/OverlayBase.h"

#include <memory>

namespace tolvane {

class EnhancedButton;
class GoldMultiplierAdOffer;
class Label;
class LoadingBar;
struct GoldClaimRequest;

/// Offers, for a few seconds, more gold for watching a rewarded ad. It opens by itself after a coin pickup, and the
/// milestone reward uses it too. The time bar drains in unscaled time and stands still while the ad runs.
///
/// An offer that is not taken in time pays nothing more; nor does an ad that is not completed, for any reason,
/// including a missing ad service. Either way the overlay closes and its button is never left disabled.
class ClaimGoldMultiplierWithAdsOverlay final : public OverlayBase {
public:
    static constexpr std::string_view Placement = "gold_multiplier";

    Ref<Label> rewardMultiplierText;
    Ref<Label> goldReceiveText;
    Ref<LoadingBar> loadingBar; // the draining time bar
    Ref<EnhancedButton> claimButton;
    float fallbackCloseSeconds = 5.0f;

    /// Shows the offer when the overlay is hidden; offers are not queued.
    bool TryShowOffer(std::shared_ptr<GoldMultiplierAdOffer> offer);
    /// Closes the overlay if it shows that offer, as soon as it is fully shown.
    void RequestClose(const std::shared_ptr<GoldMultiplierAdOffer>& offer);
    bool IsBusy() const { return VisibilityState() != UIVisibilityState::Hidden; }
    /// A pause drops the offer.
    bool ShouldRestoreAfterSuppression() const override { return false; }

    /// Seconds left on the offer shown now.
    float SecondsLeft() const { return _live.secondsLeft; }
    bool IsClaiming() const { return _live.claiming; }

private:
    struct Live {
        std::shared_ptr<GoldMultiplierAdOffer> offer;
        float secondsLeft = 0.0f;
        float duration = 0.0f;
        bool claiming = false;
        bool closePending = false;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnClaimRequested(const GoldClaimRequest& request);
    void OnClaimPressed();
    Task<> ClaimAsync(std::shared_ptr<GoldMultiplierAdOffer> offer);
    void Close();

    Transient<Live> _live;
};

} // namespace tolvane
