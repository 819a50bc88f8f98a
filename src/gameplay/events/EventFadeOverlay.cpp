/*
 * Moves the alpha of the overlay's group to a target over unscaled time, with the content active
 * only while something is to be seen.
 */
#include "gameplay/events/EventFadeOverlay.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

float EventFadeOverlay::Alpha() const {
    return canvasGroup && content && content->Object().IsActive() ? canvasGroup->alpha.Get() : 0.0f;
}

Task<> EventFadeOverlay::FadeAsync(float targetAlpha, float duration, CancellationToken token) {
    if (!canvasGroup || !content) {
        co_return;
    }
    content->Object().SetActive(true);
    // Input is caught from the first frame of a fade to black, and let through from the first
    // frame of a fade to clear.
    canvasGroup->catchesPointer = targetAlpha > 0.0f;
    const float start = canvasGroup->alpha;
    if (duration > 0.0f) {
        for (float elapsed = 0.0f; elapsed < duration;) {
            co_await NextFrame(token);
            elapsed += Time::UnscaledDelta();
            // From 1 to 0 over 1 s, the alpha is 0.75 after 0.25 s.
            canvasGroup->alpha = start + (targetAlpha - start) * std::min(1.0f, elapsed / duration);
        }
    }
    canvasGroup->alpha = targetAlpha;
    if (targetAlpha <= 0.0f) {
        content->Object().SetActive(false);
    }
}

} // namespace tolvane
