#pragma once

#include "ui/navigation/OverlayBase.h"

namespace tolvane {

class CanvasImage;
class Label;

/// The 3-2-1 before a commercial break.
class CommercialBreakCountdownOverlay final : public OverlayBase {
public:
    Ref<Label> countdownText;
    Ref<CanvasImage> fillInner;

    /// Shows itself, counts down in unscaled time for at least a second, and hides itself however that ends.
    Task<> PlayAsync(int fromSeconds, CancellationToken cancellation = {});

private:
    void Display(float fill, int seconds);
};

} // namespace tolvane
