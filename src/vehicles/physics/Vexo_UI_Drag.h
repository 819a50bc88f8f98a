#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// A surface whose drags orbit the vehicle camera.
class Vexo_UI_Drag final : public Vexo_Core, public IDragHandler {
public:
    void OnDrag(const CanvasPointer& pointer) override;
};

} // namespace tolvane
