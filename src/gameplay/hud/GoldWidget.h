#pragma once

#include "engine/core/GameStatic.h"
#include "engine/core/Transient.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/SaveValueWidget.h"

#include <vector>

namespace tolvane {

class EnhancedButton;

/// The player's gold. A change counts up or down to the new balance with a bump of the coin; a tap opens the free-gold
/// offer. The newest enabled counter is where flying coins go.
class GoldWidget final : public SaveValueWidget {
public:
    static constexpr float CountSeconds = 0.45f; // unscaled
    static constexpr float PunchStrength = 0.16f;
    static constexpr float PunchSeconds = 0.28f;

    Ref<EnhancedButton> goldButton;
    Ref<CanvasRect> coinIcon;

    /// The enabled counters, in the order they were enabled.
    static const std::vector<Ref<GoldWidget>>& ActiveWidgets() { return *_activeWidgets; }
    /// The most recently enabled one that still is; empty when none is.
    static Ref<GoldWidget> CurrentTarget();
    /// The coin, or the whole widget when it has none.
    Ref<CanvasRect> CoinFlyTarget() const;
    /// The number that the text shows now.
    int DisplayedGold() const { return _displayedGold; }

    void OnClickGoldButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SubscribeToValue() override;
    void UnsubscribeFromValue() override;
    std::string GetDisplayText() const override;
    void Refresh() override;

private:
    void Show(int gold);
    void Leave();

    static inline GameStatic<std::vector<Ref<GoldWidget>>> _activeWidgets;

    struct Live {
        Tween countTween;
    };

    int _displayedGold = 0;
    bool _hasDisplayed = false;
    Transient<Live> _live;
};

} // namespace tolvane
