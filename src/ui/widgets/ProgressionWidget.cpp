/*
 * Turns a value into the length or fill of the bar's image. Values come in directly or from a
 * `ProgressReporter`, whose announcements land in `SetProgressionValue`. The timed methods tween
 * through that reporter instead of setting the image themselves. `OnCreate` has to measure the
 * image before the first value is set, since a sliced image is sized from that length.
 */
#include "ui/widgets/ProgressionWidget.h"

#include "engine/scene/SceneObject.h"

namespace tolvane {

void ProgressionWidget::InitProgression(std::shared_ptr<ProgressReporter> progression) {
    // The old reporter is shared and may live on; still subscribed, it would go on moving this
    // bar.
    if (_progression) {
        _progression->ProgressChanged.Remove(this);
    }
    _progression = std::move(progression);
    if (_progression) {
        _progression->ProgressChanged.Add(this, &ProgressionWidget::SetProgressionValue);
    }
}

void ProgressionWidget::InitProgressionIfNecessary() {
    if (!_progression) {
        InitProgression(std::make_shared<CustomProgress>(0.0f, 1.0f));
    }
}

void ProgressionWidget::SetProgressionValue(float value) {
    // A NaN kept in `_value` would also become the start of the next tween.
    _value = std::isnan(value) ? 0.0f : value;
    if (currentImage && currentImage->type == ImageType::Sliced) {
        // Scales the length measured at creation, so calls don't compound: 200 units at 0.25 give
        // 50, and 1.0 then gives 200 again.
        currentImage->GetRect().SetLength(fillAxis, _initialCurrentSize * math::Clamp01(_value));
    } else if (currentImage && currentImage->type == ImageType::Filled) {
        currentImage->SetFillAmount(_value);
    }
}

void ProgressionWidget::Reset() {
    SetDeltaValue(0.0f);
    SetPeakValue(0.0f);
    SetPotentialValue(0.0f);
    SetProgressionValue(0.0f);
}

Task<> ProgressionWidget::PlayToTargetValue(float value, TweenCancel onCancel, CancellationToken token, float duration,
                                            Ease ease) {
    InitProgressionIfNecessary();
    if (currentImage) {
        // Reads the member at each step, so a reporter swapped in mid-tween takes over the rest.
        const auto announce = [this](float step) {
            if (_progression) {
                _progression->Announce(step);
            }
        };
        co_await Tween::Between(_value, value, duration, announce).Eased(ease).OwnedBy(*this).Wait(token, onCancel);
    }
}

Task<> ProgressionWidget::StartTimeProgression(float duration) {
    // The tween starts from `_value`, so the bar has to be full first.
    SetProgressionValue(1.0f);
    return PlayToTargetValue(0.0f, TweenCancel::Complete, {}, duration, Ease::Linear);
}

void ProgressionWidget::OnCreate() {
    if (!currentImage) {
        currentImage = Object().GetComponentInChildren<CanvasImage>();
    }
    if (currentImage) {
        _initialCurrentSize = currentImage->GetRect().Length(fillAxis);
    }
}

void ProgressionWidget::ShowOverlay(const Ref<CanvasImage>& overlay, float value) {
    if (overlay) {
        overlay->Object().SetActive(true);
        overlay->SetFillAmount(value);
    }
}

} // namespace tolvane
