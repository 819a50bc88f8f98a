#pragma once

#include "engine/canvas/CanvasRect.h"

namespace tolvane {

/// Base of the components that take part in a canvas. A subclass that overrides these hooks calls them too.
class CanvasElement : public Component {
public:
    /// The rectangle of this object, which is added if there is none.
    CanvasRect& GetRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<CanvasRect> _rect;
};

} // namespace tolvane
