#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasPointer.h"
#include "engine/core/Event.h"

namespace tolvane {

/// Moves a large content behind a viewport, by drag or wheel, with inertia and springy ends. It runs on unscaled time.
class ScrollArea : public CanvasElement, public IDragHandler, public IWheelHandler {
public:
    Ref<CanvasRect> content;  // a child of the viewport
    Ref<CanvasRect> viewport; // this object's own rectangle when empty
    Ref<CanvasRect> thumb;    // optional; its anchors span the visible share, and it hides when all is visible
    bool horizontal = true;
    bool vertical = true;
    float wheelStep = 120.0f; // canvas units a notch

    /// With the normalized position, in each frame in which the content has moved.
    Event<Vec2> ValueChanged;

    /// (0, 0) shows the left and the bottom end of the content, (1, 1) the right and the top. 0 where all of it fits.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void StopMovement();
    CanvasRect& Viewport() const;

    void OnInitializePotentialDrag(const CanvasPointer& pointer) override;
    void OnBeginDrag(const CanvasPointer& pointer) override;
    void OnDrag(const CanvasPointer& pointer) override;
    void OnEndDrag(const CanvasPointer& pointer) override;
    void OnWheel(const CanvasPointer& pointer) override;

protected:
    void OnLateFrame() override;
    void OnDisable() override;

private:
    struct Motion {
        std::optional<int> dragPointer;
        Vec2 dragStart{0.0f}; // the content's position when the drag began
        Vec2 velocity{0.0f};
        Vec2 wheelTravel{0.0f}; // still to go
        Vec2 lastPosition{0.0f};
    };

    Vec2 Axes() const;
    Rect Limits() const;
    void Glide(float deltaTime);
    void ShowThumb();

    Transient<Motion> _motion;
};

} // namespace tolvane
