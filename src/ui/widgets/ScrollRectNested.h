#pragma once

#include "engine/canvas/ScrollArea.h"

namespace tolvane {

/// A scroll area that hands a drag along an axis it cannot scroll to all its ancestors, so that a list can sit in a
/// pager.
class ScrollRectNested final : public ScrollArea {
public:
    /// Raised for every drag, whoever handles it.
    Event<const CanvasPointer&> OnBeginDragEvent;
    Event<const CanvasPointer&> OnEndDragEvent;

    void OnInitializePotentialDrag(const CanvasPointer& pointer) override;
    void OnBeginDrag(const CanvasPointer& pointer) override;
    void OnDrag(const CanvasPointer& pointer) override;
    void OnEndDrag(const CanvasPointer& pointer) override;

private:
    void DoForParents(void (IDragHandler::*handler)(const CanvasPointer&), const CanvasPointer& pointer) const;

    bool _routeToParent = false;
};

} // namespace tolvane
