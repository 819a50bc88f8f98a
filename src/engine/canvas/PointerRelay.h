#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasPointer.h"
#include "engine/core/Event.h"

namespace tolvane {

/// Offers the presses and drags of its object as events, for listeners that sit elsewhere.
class PointerRelay final : public CanvasElement, public IPressHandler, public IDragHandler {
public:
    Event<const CanvasPointer&> PointerDown;
    Event<const CanvasPointer&> PointerUp;
    Event<const CanvasPointer&> Dragged;
    Event<const CanvasPointer&> DragEnded;

private:
    void OnPointerDown(const CanvasPointer& pointer) override { PointerDown(pointer); }
    void OnPointerUp(const CanvasPointer& pointer) override { PointerUp(pointer); }
    void OnDrag(const CanvasPointer& pointer) override { Dragged(pointer); }
    void OnEndDrag(const CanvasPointer& pointer) override { DragEnded(pointer); }
};

} // namespace tolvane
