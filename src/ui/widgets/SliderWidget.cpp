/*
 * Listens to the slider from creation on and rewrites the text at each change, unless automatic
 * updates are off.
 */
#include "ui/widgets/SliderWidget.h"

namespace tolvane {

void SliderWidget::OnCreate() {
    slider->ValueChanged.Add(this, &SliderWidget::OnSliderValueChanged);
}

void SliderWidget::OnSliderValueChanged(float value) {
    if (_disableAutoTextUpdate) {
        return;
    }
    value = math::Clamp(value, slider->minValue, slider->maxValue);
    if (slider->wholeNumbers) {
        textValue->SetText(fmt::to_string(math::SaturatingAdd(math::RoundToInt(value), textValueOffset)));
    } else {
        // Rounds to hundredths: 0.756 becomes 76 and then 0.76.
        textValue->SetText(fmt::to_string(math::RoundToInt(value * 100.0f) / 100.0));
    }
}

} // namespace tolvane
