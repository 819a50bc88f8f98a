#include "monetization/ads/CommercialBreakCountdownOverlay.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"

namespace tolvane {

Task<> CommercialBreakCountdownOverlay::PlayAsync(int fromSeconds, CancellationToken cancellation) {
    const CancellationSource either(cancellation, Lifetime());
    const auto total = static_cast<float>(std::max(1, fromSeconds));
    Show(true);
    Display(1.0f, fromSeconds);
    for (float remaining = total; remaining > 0.0f && !either.IsCancelled();) {
        remaining = std::max(0.0f, remaining - Time::UnscaledDelta());
        Display(remaining / total, math::CeilToInt(remaining));
        co_await NextFrame();
    }
    if (!IsDestroyed()) {
        Hide(true);
    }
    either.Token().ThrowIfCancelled();
}

void CommercialBreakCountdownOverlay::Display(float fill, int seconds) {
    if (fillInner) {
        fillInner->SetFillAmount(fill);
    }
    if (countdownText) {
        countdownText->Format("{}", seconds);
    }
}

} // namespace tolvane
