#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// The mouse or a finger, as the components of a canvas are told of it. Positions are pixels from the bottom left.
///
/// A pointer lands on the topmost visual that catches pointers. From there each kind of event rises to the first
/// object that has an enabled handler for it, and goes to all such handlers on that object.
struct CanvasPointer {
    int id = -1; // -1 is the mouse
    Vec2 position{0.0f};
    Vec2 delta{0.0f}; // since the last event; when a drag begins, since the press
    Vec2 pressPosition{0.0f};
    Vec2 scroll{0.0f}; // wheel notches
};

/// Unlike the others, these reach every ancestor of what the pointer is on.
class IHoverHandler {
public:
    virtual void OnPointerEnter(const CanvasPointer& pointer) = 0;
    virtual void OnPointerExit(const CanvasPointer& pointer) = 0;

protected:
    ~IHoverHandler() = default;
};

/// Up goes to whoever got the down: on release, wherever that is, or when an ancestor takes the press over as a drag.
/// A click follows the up when the pointer is released on that same object.
class IPressHandler {
public:
    virtual void OnPointerDown(const CanvasPointer&) {}
    virtual void OnPointerUp(const CanvasPointer&) {}
    virtual void OnPointerClick(const CanvasPointer&) {}

protected:
    ~IPressHandler() = default;
};

/// A drag begins once a pressed pointer has moved a few pixels.
class IDragHandler {
public:
    /// On the press, before it is known whether a drag follows.
    virtual void OnInitializePotentialDrag(const CanvasPointer&) {}
    virtual void OnBeginDrag(const CanvasPointer&) {}
    virtual void OnDrag(const CanvasPointer& pointer) = 0;
    virtual void OnEndDrag(const CanvasPointer&) {}

protected:
    ~IDragHandler() = default;
};

class IWheelHandler {
public:
    virtual void OnWheel(const CanvasPointer& pointer) = 0;

protected:
    ~IWheelHandler() = default;
};

} // namespace tolvane
