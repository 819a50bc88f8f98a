/*
 * Moves a displayed value towards a target and draws it as fill length and percentage. Callers set
 * the target, each frame eases towards it, and every change of the displayed value goes through
 * one drawing routine that also raises the events.
 */
#include "shell/loading/LoadingBar.h"

#include "engine/async/Wait.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"

namespace tolvane {
namespace {

constexpr float SnapDistance = 0.001f;

} // namespace

void LoadingBar::SetReverse(bool fromTheRight) {
    if (std::exchange(reverse, fromTheRight) != fromTheRight) {
        AnchorFill();
        Show(_displayed);
    }
}

void LoadingBar::SetProgress(float value01, bool instant) {
    _target = math::Clamp01(value01);
    if (instant || !smooth) {
        Show(_target);
    } else if (_displayed < 0.0f) {
        // A bar not drawn yet holds -1; starting from 0 keeps the easing out of the negative
        // range.
        Show(0.0f);
    }
}

void LoadingBar::ResetBar() {
    SetProgress(0.0f, true);
}

Task<> LoadingBar::WaitUntilFilledAsync(CancellationToken token) {
    SetProgress(1.0f);
    if (!IsComplete()) {
        co_await WaitUntil([this] { return IsComplete() || IsDestroyed(); }, token);
    }
}

void LoadingBar::OnCreate() {
    AnchorFill();
    // A bar on a view is created by the view's first show, after the view has told it where to head.
    Show(Value());
}

void LoadingBar::OnFrame() {
    if (!smooth || math::Approximately(_target, _displayed)) {
        return;
    }
    // The exponential makes the speed independent of the frame rate: at 8 per second, a 0.1 s
    // frame closes about 55% of the gap.
    const float eased = math::Lerp(_displayed, _target, 1.0f - std::exp(-smoothSpeed * Time::UnscaledDelta()));
    // Easing alone only creeps closer, so the last thousandth is jumped.
    Show(std::abs(_target - eased) < SnapDistance ? _target : eased);
}

void LoadingBar::AnchorFill() const {
    if (CanvasRect* fill = fillRectTransform.Get()) {
        // Both anchors and the pivot sit on one edge, so a change of length grows the fill away
        // from it.
        const float edge = reverse ? 1.0f : 0.0f;
        fill->SetAnchors({edge, fill->AnchorMin().y}, {edge, fill->AnchorMax().y});
        fill->SetPivot({edge, fill->Pivot().y});
        fill->SetAnchoredPosition({0.0f, fill->AnchoredPosition().y});
    }
}

void LoadingBar::Show(float value) {
    _displayed = value;
    const float shown = Value();
    if (fillRectTransform) {
        fillRectTransform->SetLength(Axis::Horizontal, shown * fillParentRectTransform->Length(Axis::Horizontal));
    }
    if (const int percent = math::RoundToInt(shown * 100.0f); percentText && percent != _lastPercent) {
        _lastPercent = percent;
        percentText->Format("{}%", percent);
    }
    ProgressChanged(shown);
    // The flag follows the present state, so dropping below full arms the event again. It is
    // stored before the handlers run.
    const bool wasComplete = std::exchange(_completedRaised, IsComplete());
    if (IsComplete() && !wasComplete) {
        Completed();
    }
}

} // namespace tolvane
