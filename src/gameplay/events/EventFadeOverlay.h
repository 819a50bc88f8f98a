#pragma once

#include "engine/async/Task.h"
#include "ui/navigation/OverlayBase.h"

namespace tolvane {

/// The fade to black and back around the moves of an event. It is never shown through the UI manager: it only moves its
/// own alpha, so that black covers whatever screen is open, and blocks input while it is not clear.
class EventFadeOverlay final : public OverlayBase {
public:
    Task<> ToBlackAsync(float duration, CancellationToken token = {}) { return FadeAsync(1.0f, duration, token); }
    Task<> ToClearAsync(float duration, CancellationToken token = {}) { return FadeAsync(0.0f, duration, token); }
    /// The alpha of its group, 0 while clear.
    float Alpha() const;

    Task<> FadeAsync(float targetAlpha, float duration, CancellationToken token);
};

} // namespace tolvane
