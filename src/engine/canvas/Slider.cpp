/*
 * Turns a pointer position into a share of the track, then into a value that is rounded, clamped
 * and shown through anchors. Pointer input is reported when it changes the stored value; enabling
 * applies the value silently.
 */
#include "engine/canvas/Slider.h"

namespace tolvane {

float Slider::NormalizedValue() const {
    return math::InverseLerp(minValue, maxValue, _value);
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueSilently(value);
    // Compares the stored values, so dragging from 3.1 to 3.2 with whole numbers reports nothing.
    if (_value != before) {
        ValueChanged(_value);
    }
}

void Slider::SetValueSilently(float value) {
    if (!std::isnan(value)) {
        // Clamping comes last, so rounding can't leave the range.
        _value = math::Clamp(wholeNumbers ? std::nearbyint(value) : value, minValue, maxValue);
        ShowValue();
    }
}

void Slider::OnPointerDown(const CanvasPointer& pointer) {
    Control::OnPointerDown(pointer);
    OnDrag(pointer);
}

void Slider::OnDrag(const CanvasPointer& pointer) {
    if (!IsUsable()) {
        return;
    }
    const int i = static_cast<int>(axis);
    const CanvasRect& track = handleRect ? *handleRect->ParentRect() : GetRect();
    const Rect box = track.LocalRect();
    const float share = math::InverseLerp(box.Min()[i], box.Max()[i], track.ScreenToLocal(pointer.position)[i]);
    SetValue(math::Lerp(minValue, maxValue, share));
}

void Slider::OnEnable() {
    Control::OnEnable();
    // Fits the value to the current bounds and moves the anchors to it.
    SetValueSilently(_value);
}

void Slider::ShowValue() {
    const auto atValue = [this](Vec2 anchor) {
        // The anchor across the axis keeps its setting.
        anchor[static_cast<int>(axis)] = NormalizedValue();
        return anchor;
    };
    if (fillRect) {
        fillRect->SetAnchors(fillRect->AnchorMin(), atValue(fillRect->AnchorMax()));
    }
    if (handleRect) {
        handleRect->SetAnchors(atValue(handleRect->AnchorMin()), atValue(handleRect->AnchorMax()));
    }
}

} // namespace tolvane
