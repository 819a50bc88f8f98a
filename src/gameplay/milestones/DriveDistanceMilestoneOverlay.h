#pragma once

#include "ui/navigation/OverlayBase.h"

namespace tolvane {

class CanvasImage;
class Label;

/// The HUD bar on the way from the last distance milestone to the next: it fills with the live kilometres and names the
/// next reward. Without a milestone ahead (an empty table) its content is off.
class DriveDistanceMilestoneOverlay final : public OverlayBase {
public:
    Ref<CanvasImage> fillImage; // a filled image
    Ref<Label> progressText;    // "7.50 / 10 KM"
    Ref<Label> rewardAmountText;
    float fillSmoothTime = 0.25f; // s, unscaled

private:
    struct Live {
        std::int64_t shownHundredths = -1;
        int shownTargetKm = -1;
        int shownReward = -1;
        float fillVelocity = 0.0f;
        bool snapNext = true;
    };

    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnFrame() override;

    void Refresh();
    void SetContentOn(bool on);

    Transient<Live> _live;
};

} // namespace tolvane
