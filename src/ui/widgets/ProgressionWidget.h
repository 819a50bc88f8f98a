#pragma once

#include "engine/canvas/CanvasImage.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/CustomProgress.h"
#include "ui/widgets/UIWidget.h"

namespace tolvane {

/// A bar for a value from 0 to 1. A sliced image is resized and a filled one filled; any other shows nothing.
class ProgressionWidget : public UIWidget {
public:
    Ref<CanvasImage> currentImage; // the first active image in the widget when empty
    Ref<CanvasImage> deltaImage;
    Ref<CanvasImage> peakImage;
    Ref<CanvasImage> potentialImage;
    Axis fillAxis = Axis::Horizontal; // of a sliced image

    /// The bar shows whatever this announces.
    std::shared_ptr<ProgressReporter> Progression() const { return _progression; }
    void InitProgression(std::shared_ptr<ProgressReporter> progression);
    void InitProgressionIfNecessary();

    void SetProgressionValue(float value);
    void SetReverseProgressionValue(float value) { SetProgressionValue(1.0f - value); }

    /// Each switches its overlay on, if there is one.
    void SetDeltaValue(float value) const { ShowOverlay(deltaImage, value); }
    void SetPeakValue(float value) const { ShowOverlay(peakImage, value); }
    void SetPotentialValue(float value) const { ShowOverlay(potentialImage, value); }
    void SetReversePeakValue(float value) const { SetPeakValue(1.0f - value); }
    void SetReversePotentialValue(float value) const { SetPotentialValue(1.0f - value); }
    void Reset();

    /// From the value shown, in game time.
    virtual Task<> PlayToTargetValue(float value, TweenCancel onCancel = TweenCancel::Kill,
                                     CancellationToken token = {}, float duration = 0.5f, Ease ease = Ease::OutQuad);
    /// Drains evenly from full to empty.
    Task<> StartTimeProgression(float duration);

protected:
    void OnCreate() override;

private:
    static void ShowOverlay(const Ref<CanvasImage>& overlay, float value);

    Transient<std::shared_ptr<ProgressReporter>> _progression;
    float _value = 0.0f;
    float _initialCurrentSize = 0.0f;
};

} // namespace tolvane
