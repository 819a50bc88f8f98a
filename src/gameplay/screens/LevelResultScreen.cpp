/*
 * Runs one result showing from the data handed in to a single settled outcome. Each showing starts
 * by resetting the per-showing flags and filling the labels, then a frame countdown reveals the
 * plain way out. The button handlers, the ad coroutine and the countdown share `_resolved` and
 * `_awaitingAd`: the first marks the outcome as settled, the second holds the other choices back
 * while an ad runs. Outcomes go to the `EventManager` when one exists, otherwise the screen itself
 * switches back to gameplay.
 */
#include "gameplay/screens/LevelResultScreen.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/screens/GameplayScreen.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "monetization/ads/IAdService.h"
#include "monetization/ads/MediationAdService.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
    // Objects already in the wanted state are left alone, so repeated calls cause no needless
    // activation change.
    if (object && object->IsActive() != shown) {
        object->SetActive(shown);
    }
}

void SetShown(const Ref<EnhancedButton>& button, bool shown) {
    if (button) {
        SetShown(Ref<SceneObject>(&button->Object()), shown);
    }
}

} // namespace

std::string LevelResultScreen::FormatReward(int value) {
    return "+" + Format::Grouped(value);
}

int LevelResultScreen::Total() const {
    // Saturating, so two large rewards stop at the limit of int instead of wrapping to a negative
    // total; 2000 and 500 give 2500.
    return math::SaturatingAdd(_baseReward, _bonusReward);
}

void LevelResultScreen::OnCreate() {
    ScreenBase::OnCreate();
    ListenToClicks(watchAdsButton, this, &LevelResultScreen::OnWatchAdsClicked);
    ListenToClicks(retryButton, this, &LevelResultScreen::OnRetryClicked);
    ListenToClicks(missOutButton, this, &LevelResultScreen::OnMissOutClicked);
}

void LevelResultScreen::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {watchAdsButton, retryButton, missOutButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
}

void LevelResultScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    // Hidden before the screen appears, so a button revealed in an earlier showing isn't visible
    // while this one comes in.
    SetShown(missOutObject, false);
    if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
        // Remembers that this showing asked for the banner, so `OnHidden` takes down only what was
        // put up here.
        _mrecShown = true;
        ads->ShowBanner(BannerPlacement::LevelResultMrec);
    }
}

void LevelResultScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (auto* ads = ServiceLocator::TryGetService<IAdService>(); ads && _mrecShown) {
        ads->HideBanner(BannerPlacement::LevelResultMrec);
    }
    _mrecShown = false;
}

void LevelResultScreen::OnShowed(bool immediate, const UIData& uiData) {
    ScreenBase::OnShowed(immediate, uiData);
    // The same screen object can be shown again, so the flags of the last result must go, or
    // `_resolved` would block every choice of the new one.
    _resolved = _awaitingAd = _missOutRevealed = false;
    _revealTimeLeft = missOutRevealSeconds;

    // The pointer form of `any_cast` gives null instead of throwing when the data is absent or of
    // another type; the screen then shows a fail with zero rewards and no event name.
    const auto* data = std::any_cast<LevelResultData>(&uiData);
    _win = data && data->win;
    _baseReward = data ? data->baseReward : 0;
    _bonusReward = data ? data->bonusReward : 0;
    // Never below 1, so a multiplier of 0 or less can't wipe out or negate the reward; at 1 the ad
    // offers nothing extra and its button stays hidden.
    _adMultiplier = std::max(data ? data->adMultiplier : 1, 1);

    if (badgeImage) {
        badgeImage->sprite = _win ? winBadgeSprite : failBadgeSprite;
    }
    SetShown(winTitleObject, _win);
    SetShown(failTitleObject, !_win);
    if (eventNameText) {
        eventNameText->SetText(data ? data->eventName : std::string());
    }
    if (missionRewardText) {
        missionRewardText->SetText(FormatReward(_baseReward));
    }
    if (bonusRewardText) {
        bonusRewardText->SetText(FormatReward(_bonusReward));
    }
    if (totalRewardText) {
        totalRewardText->SetText(FormatReward(Total()));
    }
    if (_win) {
        SetShown(watchAdsButton, _adMultiplier > 1);
        if (watchAdsButton) {
            watchAdsButton->SetInteractable(true);
        }
        if (watchAdsButtonAdMultiplierText) {
            watchAdsButtonAdMultiplierText->Format("X{}", _adMultiplier);
        }
        if (watchAdsButtonAdRewardText) {
            // The amount offered is computed as `WatchAdFlow` computes the one it pays: base 2000,
            // bonus 500 and multiplier 3 show +7,500.
            watchAdsButtonAdRewardText->SetText(FormatReward(math::SaturatingMultiply(_adMultiplier, Total())));
        }
        SetShown(retryButton, false);
    } else {
        SetShown(watchAdsButton, false);
        SetShown(retryButton, true);
    }
    // An earlier showing may have ended with its buttons disabled, so they are enabled again here;
    // the ad button gets the same in the win branch.
    for (const Ref<EnhancedButton>& button : {missOutButton, retryButton}) {
        if (button) {
            button->SetInteractable(true);
        }
    }
}

void LevelResultScreen::OnFrame() {
    // The countdown stands still while an ad is awaited and goes on from the same value if the ad
    // brings no reward.
    if (_resolved || _awaitingAd || _missOutRevealed || VisibilityState() != UIVisibilityState::Showed) {
        return;
    }
    // Unscaled time keeps the reveal coming even when the game's time scale is 0; at 0.5 s a
    // frame, 3 seconds take six frames.
    _revealTimeLeft -= Time::UnscaledDelta();
    if (_revealTimeLeft <= 0.0f) {
        _missOutRevealed = true;
        SetShown(missOutObject, true);
    }
}

void LevelResultScreen::SetButtonsInteractable(bool interactable) {
    for (const Ref<EnhancedButton>& button : {watchAdsButton, retryButton, missOutButton}) {
        if (button) {
            button->SetInteractable(interactable);
        }
    }
}

void LevelResultScreen::OnWatchAdsClicked() {
    if (_resolved || _awaitingAd) {
        return;
    }
    WatchAdFlow().Forget();
}

Task<> LevelResultScreen::WatchAdFlow() {
    // Set before the first suspension, so a second tap finds the flag and can't start another ad.
    _awaitingAd = true;
    SetButtonsInteractable(false);
    bool granted = false;
    try {
        auto* ads = ServiceLocator::GetService<MediationAdService>();
        if (!ads) {
            // Goes to the handler below, so a missing service ends like a failed ad: logged,
            // buttons enabled again, toast shown.
            throw std::runtime_error("no ad service");
        }
        granted = co_await WithCancellation(ads->ShowRewardedAdAsync(adPlacement, ""), Lifetime());
    } catch (const OperationCancelled&) {
        // On cancellation the flow ends here and touches neither the buttons nor the result, and
        // shows no toast.
        co_return;
    } catch (const std::exception& error) {
        Log::Error("[LevelResultScreen] Rewarded ad error: {}", error.what());
    }
    // Cleared on both outcomes; after an ad without a reward the handlers and the countdown would
    // otherwise stay blocked.
    _awaitingAd = false;
    if (granted) {
        Resolve(math::SaturatingMultiply(_adMultiplier, Total()));
    } else {
        SetButtonsInteractable(true);
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
    }
}

void LevelResultScreen::OnRetryClicked() {
    if (_resolved || _awaitingAd) {
        return;
    }
    // Retry settles the result itself instead of through `Resolve`, because it reports a different
    // request to the manager. The flag is set before that call, so a later `Resolve` does nothing.
    _resolved = true;
    SetButtonsInteractable(false);
    if (EventManager::Exists()) {
        EventManager::Instance()->OnResultRetryRequested(Total());
    } else {
        BackToGameplayWithoutManager();
    }
}

void LevelResultScreen::OnMissOutClicked() {
    // A tap during the rewarded ad is dropped, so the plain total can't settle the result before
    // the ad's outcome is known.
    if (_awaitingAd) {
        return;
    }
    ButtonInterstitial::TryShow("level_end_miss_out", "btn_level_end_miss_out");
    Resolve(Total());
}

void LevelResultScreen::Resolve(int finalReward) {
    if (_resolved) {
        return;
    }
    // Set before the manager is told, so a call that comes back here during the notification can't
    // pay twice.
    _resolved = true;
    if (EventManager::Exists()) {
        EventManager::Instance()->OnResultResolved(_win, finalReward);
    } else {
        BackToGameplayWithoutManager();
    }
}

void LevelResultScreen::BackToGameplayWithoutManager() {
    // Switches only while this screen is still up, so a late outcome doesn't pull the player away
    // from another screen.
    if (const Ref<GameUIManager> ui = GameUIManager::Instance(); ui && ShowingOrShown()) {
        ui->SwitchScreen<GameplayScreen>(false);
    }
}

} // namespace tolvane
