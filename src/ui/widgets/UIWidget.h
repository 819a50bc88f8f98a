#pragma once

#include "engine/canvas/CanvasRect.h"

namespace tolvane {

/// Base of the widgets, those of the HUD included. `IsDestroyed` tells whether one may still be touched.
class UIWidget : public Component {
public:
    /// Empty when the object is not on a canvas.
    Ref<CanvasRect> RectTransform() const;

private:
    mutable Ref<CanvasRect> _rectTransform;
};

} // namespace tolvane
