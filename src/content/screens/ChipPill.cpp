/*
 * Enabling and disabling this component switch the pill's image and its place in the row together.
 */
#include "content/screens/ChipPill.h"

#include "engine/canvas/LayoutHint.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void ChipPill::OnEnable() {
    Show(true);
}

void ChipPill::OnDisable() {
    Show(false);
}

void ChipPill::Show(bool shown) {
    if (!pill) {
        return;
    }
    pill->SetEnabled(shown);
    if (LayoutHint* hint = pill->Object().GetComponent<LayoutHint>()) {
        // Read once, before the first overwrite below; later the hint holds this method's own
        // value.
        if (!_standsApart) {
            _standsApart = hint->ignoresLayout;
        }
        hint->ignoresLayout = !shown || *_standsApart;
        pill->GetRect().InvalidateLayout();
    }
}

} // namespace tolvane
