#pragma once

#include "engine/async/Task.h"
#include "ui/navigation/ScreenBase.h"

namespace tolvane {

class EnhancedButton;
class Label;

/// Offers a fixed amount of gold for each rewarded ad watched; the HUD's gold counter leads here. The amount is read
/// from the remote record each time the screen is about to show, and an MREC stands beside it while it shows. A claim
/// leaves the screen open; skip returns to the HUD in the city and to the main menu in the garage.
class WatchAdsToGetFreeGoldsScreen final : public ScreenBase {
public:
    static constexpr std::string_view Placement = "default";

    Ref<Label> rewardText;
    Ref<EnhancedButton> claimButton;
    Ref<EnhancedButton> skipButton;

    /// What a granted ad pays in this showing.
    int GoldToGive() const { return _goldToGive; }

    void OnClickClaimButton();
    void OnClickSkipButton();

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    Task<> ClaimAsync();

    int _goldToGive = 0;
    bool _freeGoldMrecShown = false;
};

} // namespace tolvane
