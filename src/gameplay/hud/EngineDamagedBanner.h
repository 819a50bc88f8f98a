#pragma once

#include "ui/navigation/OverlayBase.h"

#include <optional>
#include <vector>

namespace tolvane {

class CanvasRect;
class EnhancedButton;
class Label;

/// Offered when the car's engine has died: repair at once for gold, repair for a rewarded ad, or drive on later. The
/// gold offer can be taken once per showing. The gameplay screen shows and hides it.
/// What else the HUD shows meanwhile (an event area's prompt, say) may stand where the card was laid out, then or
/// later, so the card stands where it hides none of that: where it was laid out, or else at the first of `otherPlaces`
/// that is free.
class EngineDamagedBanner final : public OverlayBase {
public:
    int goldRepairCost = 5000;
    Ref<EnhancedButton> repairGoldButton;
    Ref<EnhancedButton> repairAdButton;
    Ref<EnhancedButton> closeButton;
    Ref<Label> goldCostText;
    Ref<CanvasRect> card; // what moves
    /// From where the card was laid out, in canvas units of its parent.
    std::vector<Vec2> otherPlaces;

    static constexpr std::string_view NotEnoughGoldToast = "Not enough gold to repair";

    bool GoldOfferSpent() const { return _goldOfferSpent; }

    void OnRepairGoldClicked();
    void OnRepairAdClicked();
    void OnCloseClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnFrame() override;

private:
    void RefreshGoldOption() const;
    void StandClear();

    bool _goldOfferSpent = false;
    std::optional<Vec2> _home; // the card's anchored position as laid out
    Vec2 _offset{0.0f};        // from there
};

} // namespace tolvane
