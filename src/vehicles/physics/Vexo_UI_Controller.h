#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

class Button;
class Slider;

/// An on-screen pedal or steering button. Its input ramps up while it is held and down afterwards, at the rates of
/// the settings; beside a `Slider` it is the slider's value while held, and snaps back.
class Vexo_UI_Controller final : public Vexo_Core, public IPressHandler {
public:
    float input = 0.0f; // 0..1
    bool pressing = false;

    void OnPointerDown(const CanvasPointer&) override { pressing = true; }
    void OnPointerUp(const CanvasPointer&) override { pressing = false; }

private:
    void OnCreate() override;
    void OnEnable() override { Release(); }
    void OnLateFrame() override;
    void OnDisable() override { Release(); }

    void Release();

    Ref<Button> _button;
    Ref<Slider> _slider;
};

} // namespace tolvane
