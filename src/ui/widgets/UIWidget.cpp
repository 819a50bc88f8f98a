/*
 * The rect is looked up on first use and kept; an empty result is not kept, so the next call looks
 * again.
 */
#include "ui/widgets/UIWidget.h"

#include "engine/scene/SceneObject.h"

namespace tolvane {

Ref<CanvasRect> UIWidget::RectTransform() const {
    if (!_rectTransform) {
        _rectTransform = Object().GetComponent<CanvasRect>();
    }
    return _rectTransform;
}

} // namespace tolvane
