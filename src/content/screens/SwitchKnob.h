#pragma once

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Toggle.h"

namespace tolvane {

/// Slides the knob of a switch to the side that its toggle is on, and lights the track.
class SwitchKnob final : public CanvasElement {
public:
    Ref<Toggle> toggle;
    Ref<CanvasImage> track;
    float travel = 0.0f; // canvas units from the middle

private:
    void OnLateFrame() override;

    float _position = 0.0f; // 0 off, 1 on
};

} // namespace tolvane
