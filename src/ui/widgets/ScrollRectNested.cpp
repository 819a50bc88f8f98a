/*
 * Decides at the start of a drag whether this area or its ancestors handle it, and keeps that
 * choice in `_routeToParent` until the drag ends. Begin, move and end therefore reach the same
 * side. The two events are raised after the handlers, on either route.
 */
#include "ui/widgets/ScrollRectNested.h"

#include "engine/canvas/PointerTargets.h"

namespace tolvane {

void ScrollRectNested::OnInitializePotentialDrag(const CanvasPointer& pointer) {
    // The direction isn't known yet, so both sides prepare.
    DoForParents(&IDragHandler::OnInitializePotentialDrag, pointer);
    ScrollArea::OnInitializePotentialDrag(pointer);
}

void ScrollRectNested::OnBeginDrag(const CanvasPointer& pointer) {
    const Vec2 travel = glm::abs(pointer.delta);
    // With only vertical scrolling, a drag of (8, 3) goes to the ancestors and (3, 8) stays here.
    // Equal travel stays here too.
    _routeToParent = (!horizontal && travel.x > travel.y) || (!vertical && travel.x < travel.y);
    if (_routeToParent) {
        DoForParents(&IDragHandler::OnBeginDrag, pointer);
    } else {
        ScrollArea::OnBeginDrag(pointer);
    }
    OnBeginDragEvent(pointer);
}

void ScrollRectNested::OnDrag(const CanvasPointer& pointer) {
    if (_routeToParent) {
        DoForParents(&IDragHandler::OnDrag, pointer);
    } else {
        ScrollArea::OnDrag(pointer);
    }
}

void ScrollRectNested::OnEndDrag(const CanvasPointer& pointer) {
    if (std::exchange(_routeToParent, false)) {
        DoForParents(&IDragHandler::OnEndDrag, pointer);
    } else {
        ScrollArea::OnEndDrag(pointer);
    }
    OnEndDragEvent(pointer);
}

void ScrollRectNested::DoForParents(void (IDragHandler::*handler)(const CanvasPointer&),
                                    const CanvasPointer& pointer) const {
    // A handler may destroy the object it was sent to, so the reference is tested again before its
    // parent is read.
    for (Ref<SceneObject> ancestor = Object().Parent(); ancestor; ancestor = ancestor ? ancestor->Parent() : nullptr) {
        PointerTargets::Send<IDragHandler>(ancestor, [&](IDragHandler& target) { (target.*handler)(pointer); });
    }
}

} // namespace tolvane
