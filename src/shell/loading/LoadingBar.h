#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace tolvane {

class CanvasRect;
class Label;

/// A horizontal bar with an optional percentage, which eases towards its target on unscaled time.
class LoadingBar final : public Component {
public:
    static constexpr float FullValue = 0.9999f;

    Ref<CanvasRect> fillParentRectTransform; // the track; required with a fill
    Ref<CanvasRect> fillRectTransform;
    Ref<Label> percentText;
    bool reverse = false; // fills from the right; at run time use SetReverse
    bool smooth = true;
    float smoothSpeed = 8.0f; // 1/s

    /// The shown value, whenever the bar is drawn anew.
    Event<float> ProgressChanged;
    /// Once for each time that the bar becomes full.
    Event<> Completed;

    float Value() const { return math::Clamp01(_displayed); }
    float Target() const { return _target; }
    bool IsComplete() const { return _displayed >= FullValue; }
    bool Reverse() const { return reverse; }
    void SetReverse(bool fromTheRight);

    void SetProgress(float value01, bool instant = false);
    void Report(float value) { SetProgress(value); }
    void ResetBar();
    /// Heads for full, and ends when that shows.
    Task<> WaitUntilFilledAsync(CancellationToken token = {});

private:
    static constexpr float NeverDrawn = -1.0f;

    void OnCreate() override;
    void OnFrame() override;
    void AnchorFill() const;
    void Show(float value);

    float _target = 0.0f;
    float _displayed = NeverDrawn;
    int _lastPercent = -1;
    bool _completedRaised = false;
};

} // namespace tolvane
