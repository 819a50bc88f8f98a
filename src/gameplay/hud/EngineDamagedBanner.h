#pragma once

#include "ui/navigation/OverlayBase.h"

namespace tolvane {

class EnhancedButton;
class Label;

/// Offered when the car's engine has died: repair at once for gold, repair for a rewarded ad, or drive on later. The
/// gold offer can be taken once per showing. The gameplay screen shows and hides it.
class EngineDamagedBanner final : public OverlayBase {
public:
    int goldRepairCost = 5000;
    Ref<EnhancedButton> repairGoldButton;
    Ref<EnhancedButton> repairAdButton;
    Ref<EnhancedButton> closeButton;
    Ref<Label> goldCostText;

    static constexpr std::string_view NotEnoughGoldToast = "Not enough gold to repair";

    bool GoldOfferSpent() const { return _goldOfferSpent; }

    void OnRepairGoldClicked();
    void OnRepairAdClicked();
    void OnCloseClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;

private:
    void RefreshGoldOption() const;

    bool _goldOfferSpent = false;
};

} // namespace tolvane
