#pragma once

#include "engine/canvas/Control.h"
#include "engine/core/Event.h"

namespace tolvane {

/// A switch that a click turns over. It has no look of its own for "on": whoever draws it reads `IsOn`.
class Toggle final : public Control {
public:
    Event<bool> ValueChanged;

    bool IsOn() const { return _isOn; }
    void SetOn(bool isOn);
    void SetOnSilently(bool isOn) { _isOn = isOn; }

    void OnPointerClick(const CanvasPointer& pointer) override;

private:
    bool _isOn = false;
};

} // namespace tolvane
