#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <string_view>

namespace tolvane {

class CanvasImage;
class Label;

/// One stat of the upgrade screen: a label, the bar of what the car has now, a ghost bar of what the next stage brings,
/// the value and the gain. It only shows what it is given; the screen does the sums. Every reference may be missing.
class UpgradeStatRowWidget final : public Component {
public:
    Ref<Label> labelText;
    Ref<Label> valueText;
    Ref<Label> deltaText;
    Ref<CanvasImage> currentFill;
    Ref<CanvasImage> nextFill;

    void SetLabel(std::string_view label);
    /// At once; the fills are held to 0..1.
    void SetValues(float current01, float next01, std::string_view value, std::string_view delta);
    /// The bars grow and the value counts from `fromDisplay` to `toDisplay` over `duration` seconds.
    void AnimateValues(float current01, float next01, float fromDisplay, float toDisplay,
                       std::function<std::string(float)> formatValue, std::string_view delta, float duration);

private:
    void ApplyDelta(std::string_view delta);
    /// The bars stop where they are; the count jumps to its last text.
    void KillTweens();

    Tween _ghostPulse;
    Tween _currentFillTween;
    Tween _nextFillTween;
    Tween _countTween;
};

} // namespace tolvane
