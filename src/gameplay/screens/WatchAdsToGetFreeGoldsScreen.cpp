/*
 * Reads the reward at each showing, writes it on the label and pays that same field when a
 * rewarded ad is granted. The claim button starts a coroutine that nobody awaits; it ends without
 * a service, by cancellation, without a grant or with the payment, and gold is touched in the last
 * case alone. The MREC requested before showing is hidden again in OnHidden.
 */
#include "gameplay/screens/WatchAdsToGetFreeGoldsScreen.h"

#include "engine/async/Wait.h"
#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/screens/FreeGoldConfig.h"
#include "gameplay/screens/GameplayScreen.h"
#include "garage/menu/MainMenuScreen.h"
#include "monetization/ads/IAdService.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "shell/scenes/GameManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {

void WatchAdsToGetFreeGoldsScreen::OnStart() {
    ListenToClicks(claimButton, this, &WatchAdsToGetFreeGoldsScreen::OnClickClaimButton);
    ListenToClicks(skipButton, this, &WatchAdsToGetFreeGoldsScreen::OnClickSkipButton);
}

void WatchAdsToGetFreeGoldsScreen::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {claimButton, skipButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
    ScreenBase::OnDestroy();
}

void WatchAdsToGetFreeGoldsScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    _goldToGive = VarnexConfigResolver::Get<FreeGoldConfig>(VarnexFlagKeys::FreeGoldConfig)->watchAdsRewardGold;
    if (rewardText) {
        rewardText->SetText(Format::Grouped(_goldToGive));
    }
    if (auto* ads = ServiceLocator::TryGetService<IAdService>()) {
        ads->ShowBanner(BannerPlacement::FreeGoldMrec);
        // Remembers that this showing asked for the banner, so that OnHidden does not hide one it
        // never requested.
        _freeGoldMrecShown = true;
    } else {
        _freeGoldMrecShown = false;
    }
}

void WatchAdsToGetFreeGoldsScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (auto* ads = ServiceLocator::TryGetService<IAdService>(); ads && _freeGoldMrecShown) {
        ads->HideBanner(BannerPlacement::FreeGoldMrec);
    }
    _freeGoldMrecShown = false;
}

void WatchAdsToGetFreeGoldsScreen::OnClickClaimButton() {
    ClaimAsync().Forget();
}

Task<> WatchAdsToGetFreeGoldsScreen::ClaimAsync() {
    IAdService* const ads = ServiceLocator::TryGetService<IAdService>();
    if (!ads) {
        Log::Error("[WatchAdsToGetFreeGoldsScreen] No ad service is registered; the claim stops.");
        co_return;
    }
    const CancellationToken lifetime = Lifetime();
    bool granted = false;
    try {
        // Tied to the screen's lifetime: if the screen is destroyed while the ad runs, the wait
        // ends in OperationCancelled and the lines below, which read its members, are not reached.
        granted = co_await WithCancellation(ads->ShowRewardedAdAsync(std::string(Placement), ""), lifetime);
    } catch (const OperationCancelled&) {
        co_return; // the screen went with its scene: no gold, no toast
    }
    if (!granted) {
        RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
        co_return;
    }
    // The gold is added and saved before the toast, so the player is told of a reward that has
    // already been handed to the save.
    SaveManager::AddGolds(_goldToGive);
    SaveManager::Save();
    RuntimeUI::ShowToast(fmt::format("+{} G", _goldToGive));
}

void WatchAdsToGetFreeGoldsScreen::OnClickSkipButton() {
    const Ref<GameUIManager> ui = GameUIManager::Instance();
    if (!ui) {
        return;
    }
    // An existing GameManager is taken as the sign that the player is in the city.
    if (GameManager::Exists()) {
        ui->SwitchScreen<GameplayScreen>(false);
    } else {
        ui->SwitchScreen<MainMenuScreen>(false);
    }
}

} // namespace tolvane
