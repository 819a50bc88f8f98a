#include "engine/canvas/Toggle.h"

namespace tolvane {

void Toggle::SetOn(bool isOn) {
    if (isOn != _isOn) {
        _isOn = isOn;
        ValueChanged(isOn);
    }
}

void Toggle::OnPointerClick(const CanvasPointer&) {
    if (IsUsable()) {
        SetOn(!_isOn);
    }
}

} // namespace tolvane
