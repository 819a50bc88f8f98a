/*
 * Plays a countdown whose fill drains while its number falls, and moves the panel among its
 * possible places as it runs. PlayAsync drives Display and StandClear each frame, hides the
 * overlay at the end and then reports a cancellation by throwing, so that a broken-off countdown
 * isn't taken for a finished one.
 */
#include "monetization/ads/CommercialBreakCountdownOverlay.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "ui/runtime/FreePlace.h"

namespace tolvane {

Task<> CommercialBreakCountdownOverlay::PlayAsync(int fromSeconds, CancellationToken cancellation) {
    const CancellationSource either(cancellation, Lifetime());
    // At least 1, as the fill is divided by it.
    const auto total = static_cast<float>(std::max(1, fromSeconds));
    Show(true);
    _offset = Vec2(0.0f);
    Display(1.0f, fromSeconds);
    StandClear();
    for (float remaining = total; remaining > 0.0f && !either.IsCancelled();) {
        remaining = std::max(0.0f, remaining - Time::UnscaledDelta());
        // Rounded up, so a number stays until its second is used up: with 2.4 of 3 seconds left
        // the fill is 0.8 and the text 3.
        Display(remaining / total, math::CeilToInt(remaining));
        StandClear();
        co_await NextFrame();
    }
    // The overlay may have been destroyed during the frame's wait.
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

// Screens open and close under it while it counts, so its place is chosen again each frame.
void CommercialBreakCountdownOverlay::StandClear() {
    if (!panel || otherPlaces.empty()) {
        return;
    }
    if (!_home) {
        // Remembered before the first move, so that later offsets start from the original place
        // and don't add up.
        _home = Place{panel->AnchorMin(), panel->AnchoredPosition()};
    }
    // The places hang from other edges, by other pivots: their boxes' middles are compared.
    const auto middle = [this](const Place& place) {
        PutPanel(place);
        CanvasTree::Update();
        return Vec2(panel->GetTransform().LocalPosition()) + panel->LocalRect().Center();
    };
    const Vec2 home = middle(*_home);
    std::vector<Vec2> offsets;
    for (const Place& place : otherPlaces) {
        offsets.push_back(middle(place) - home);
    }
    // Measuring left the panel at the last place; it must be home again before its box is taken,
    // since the offsets count from there.
    PutPanel(*_home);
    CanvasTree::Update();
    const Rect homeBox = panel->ScreenRect();
    const std::array mayHide{static_cast<const SceneObject*>(&Object())};
    const Vec2 offset = FreePlace::Choose(
        _offset, offsets, [&](Vec2 moved) { return FreePlace::Moved(homeBox, *panel, moved); }, mayHide);
    _offset = offset;
    panel->SetAnchoredPosition(_home->position + offset);
}

void CommercialBreakCountdownOverlay::PutPanel(const Place& place) {
    panel->SetAnchors(place.anchor, place.anchor);
    // The anchor is the pivot too: (1, 0.5) pins the middle of the panel's right edge to that of
    // its parent.
    panel->SetPivot(place.anchor);
    panel->SetAnchoredPosition(place.position);
}

} // namespace tolvane
