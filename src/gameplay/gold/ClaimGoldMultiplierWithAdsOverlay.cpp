/*
 * Runs one timed offer of extra gold at a time. The offer travels as the UI data of Show and is
 * kept in _live, and its clock starts once the overlay is fully shown. Then either OnFrame runs
 * the time out and calls OnExpired, or a press sets claiming, which halts the clock, and
 * ClaimAsync awaits the ad and calls OnRewarded or OnAdFailed. These callbacks use a separate
 * reference to the offer, because hiding clears the stored one.
 */
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"

#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/gold/Gold.h"
#include "gameplay/gold/GoldMultiplierAdOffer.h"
#include "monetization/ads/IAdService.h"
#include "shell/format/GoldFormat.h"
#include "shell/loading/LoadingBar.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

void Invoke(const GoldMultiplierAdOffer::Callback& callback) {
    if (callback) {
        callback();
    }
}

/// True only when the reward was granted; a missing service or an error is an ad that was not completed.
Task<bool> ShowRewardedAd() {
    // The await sits inside the try, so an exception thrown while the ad runs also ends as false,
    // and ClaimAsync still goes on to close the overlay.
    try {
        if (IAdService* const ads = ServiceLocator::GetService<IAdService>()) {
            co_return co_await ads->ShowRewardedAdAsync(std::string(ClaimGoldMultiplierWithAdsOverlay::Placement), {});
        }
    } catch (const std::exception& error) {
        Log::Error("[ClaimGoldMultiplierWithAdsOverlay] The rewarded ad failed: {}", error.what());
    }
    co_return false;
}

} // namespace

void ClaimGoldMultiplierWithAdsOverlay::OnCreate() {
    OverlayBase::OnCreate();
    ListenToClicks(claimButton, this, &ClaimGoldMultiplierWithAdsOverlay::OnClaimPressed);
}

void ClaimGoldMultiplierWithAdsOverlay::OnEnable() {
    Gold::ClaimRequested.Add(this, &ClaimGoldMultiplierWithAdsOverlay::OnClaimRequested);
}

void ClaimGoldMultiplierWithAdsOverlay::OnDisable() {
    Gold::ClaimRequested.Remove(this);
}

void ClaimGoldMultiplierWithAdsOverlay::OnClaimRequested(const GoldClaimRequest& request) {
    // The request is captured by value, since the reference need not outlive this call. The result
    // is ignored: a pickup made while another offer is up brings no offer of its own.
    TryShowOffer(
        std::make_shared<GoldMultiplierAdOffer>(request.Multiplier, request.Bonus, request.PopupSeconds, [request] {
            if (request.OnClaimed) {
                request.OnClaimed(request.Bonus);
            }
        }));
}

bool ClaimGoldMultiplierWithAdsOverlay::TryShowOffer(std::shared_ptr<GoldMultiplierAdOffer> offer) {
    if (!offer || VisibilityState() != UIVisibilityState::Hidden) {
        return false;
    }
    Show(false, std::move(offer));
    return true;
}

void ClaimGoldMultiplierWithAdsOverlay::RequestClose(const std::shared_ptr<GoldMultiplierAdOffer>& offer) {
    // Comparing the pointers keeps a caller from closing a later offer that has taken the place of
    // its own.
    if (!offer || offer != _live.offer) {
        return;
    }
    if (VisibilityState() == UIVisibilityState::Showing) {
        // OnShowed reads this and closes then. Closing this way calls none of the offer's
        // callbacks.
        _live.closePending = true;
    } else if (VisibilityState() == UIVisibilityState::Showed) {
        Close();
    }
}

void ClaimGoldMultiplierWithAdsOverlay::OnBeforeShowing(bool immediate, const UIData& uiData) {
    OverlayBase::OnBeforeShowing(immediate, uiData);
    // The pointer form of any_cast gives null for data of another type instead of throwing. The
    // overlay then shows with no offer, as multiplier 1 and bonus 0.
    const auto* offer = std::any_cast<std::shared_ptr<GoldMultiplierAdOffer>>(&uiData);
    _live.offer = offer ? *offer : nullptr;
    _live.claiming = false;
    _live.closePending = false;
}

void ClaimGoldMultiplierWithAdsOverlay::OnShowed(bool immediate, const UIData& uiData) {
    OverlayBase::OnShowed(immediate, uiData);
    if (_live.closePending) {
        _live.closePending = false;
        Close();
        return;
    }
    const GoldMultiplierAdOffer* const offer = _live.offer.get();
    // A CloseSeconds of zero or less takes the fallback, so the offer does not expire on its first
    // frame.
    _live.duration = offer && offer->CloseSeconds > 0.0f ? offer->CloseSeconds : fallbackCloseSeconds;
    _live.secondsLeft = _live.duration;
    if (rewardMultiplierText) {
        rewardMultiplierText->Format("<size=20>x</size>{}", offer ? offer->Multiplier : 1);
    }
    if (goldReceiveText) {
        goldReceiveText->SetText(GoldFormat::Abbreviate(offer ? offer->BonusGold : 0));
    }
    if (claimButton) {
        claimButton->SetInteractable(true);
    }
    if (loadingBar) {
        loadingBar->SetProgress(1.0f, true);
    }
}

void ClaimGoldMultiplierWithAdsOverlay::OnFrame() {
    if (_live.claiming || VisibilityState() != UIVisibilityState::Showed) {
        return;
    }
    _live.secondsLeft -= Time::UnscaledDelta();
    if (loadingBar) {
        // The bar shows the share of time left: 2 s of 5 gives 0.4. The test avoids dividing by a
        // fallback of zero.
        loadingBar->SetProgress(_live.duration > 0.0f ? math::Clamp01(_live.secondsLeft / _live.duration) : 0.0f);
    }
    if (_live.secondsLeft <= 0.0f) {
        // Held here because Close can lead to OnHidden, which clears _live.offer before OnExpired
        // is called.
        const std::shared_ptr<GoldMultiplierAdOffer> offer = _live.offer;
        Close();
        if (offer) {
            Invoke(offer->OnExpired);
        }
    }
}

void ClaimGoldMultiplierWithAdsOverlay::OnClaimPressed() {
    if (_live.claiming || VisibilityState() != UIVisibilityState::Showed) {
        return;
    }
    // Set before the ad starts: it stops the countdown in OnFrame and turns away a second press,
    // even when no claimButton is wired.
    _live.claiming = true;
    if (claimButton) {
        claimButton->SetInteractable(false);
    }
    // Passed by value, so the coroutine keeps the offer alive through the ad whatever happens to
    // _live.
    ClaimAsync(_live.offer).Forget();
}

Task<> ClaimGoldMultiplierWithAdsOverlay::ClaimAsync(std::shared_ptr<GoldMultiplierAdOffer> offer) {
    if (offer) {
        Invoke(offer->OnClaimInitiated);
    }
    const bool granted = co_await ShowRewardedAd();
    if (!granted) {
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
    }
    // The overlay may be destroyed while the ad runs. Its members are then left alone, but the
    // offer still hears the outcome.
    if (!IsDestroyed()) {
        Close();
    }
    if (offer) {
        Invoke(granted ? offer->OnRewarded : offer->OnAdFailed);
    }
}

void ClaimGoldMultiplierWithAdsOverlay::Close() {
    _live.claiming = false;
    if (ShowingOrShown()) {
        Hide();
    }
}

void ClaimGoldMultiplierWithAdsOverlay::OnHidden(bool immediate) {
    OverlayBase::OnHidden(immediate);
    _live.offer = nullptr;
    _live.claiming = false;
    _live.closePending = false;
    if (claimButton) {
        claimButton->SetInteractable(true);
    }
}

} // namespace tolvane
