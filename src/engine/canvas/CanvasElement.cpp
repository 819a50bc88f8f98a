/*
 * Ties a canvas component to its object's rectangle, which is told whenever the component is
 * enabled or disabled.
 */
#include "engine/canvas/CanvasElement.h"

#include "engine/scene/SceneObject.h"

namespace tolvane {

CanvasRect& CanvasElement::GetRect() const {
    if (!_rect) {
        _rect = Object().GetOrAddComponent<CanvasRect>();
    }
    return *_rect;
}

void CanvasElement::OnEnable() {
    GetRect().OnCompanionsChanged();
}

void CanvasElement::OnDisable() {
    // GetRect is avoided here, as it could add a rectangle during disabling.
    if (_rect) {
        _rect->OnCompanionsChanged();
    }
}

} // namespace tolvane
