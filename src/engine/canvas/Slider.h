#pragma once

#include "engine/canvas/Control.h"
#include "engine/core/Event.h"

namespace tolvane {

/// A value in a range, set by pressing or dragging along a track.
class Slider final : public Control, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Axis axis = Axis::Horizontal;
    Ref<CanvasRect> fillRect;   // optional; its upper anchor follows the value
    Ref<CanvasRect> handleRect; // optional; its anchors follow the value, and its parent is the track

    Event<float> ValueChanged;

    float Value() const { return _value; }
    float NormalizedValue() const;
    /// Both keep the value in the range.
    void SetValue(float value);
    void SetValueSilently(float value);

    void OnPointerDown(const CanvasPointer& pointer) override;
    void OnDrag(const CanvasPointer& pointer) override;

private:
    void OnEnable() override;
    void ShowValue();

    float _value = 0.0f;
};

} // namespace tolvane
