#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "engine/scene/Component.h"

#include <utility>

namespace tolvane {

/// A surface whose drags are summed until someone takes them: the look of the on-foot camera.
class ScreenDragArea final : public Component, public IDragHandler {
public:
    void OnDrag(const CanvasPointer& pointer) override { _accumulated += pointer.delta; }

    /// The pixels dragged since the last call.
    Vec2 ConsumeDelta() { return std::exchange(_accumulated, Vec2(0.0f)); }

private:
    void OnDisable() override { _accumulated = Vec2(0.0f); }

    Vec2 _accumulated{0.0f};
};

} // namespace tolvane
