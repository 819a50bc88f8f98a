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
        hint->ignoresLayout = !shown;
        pill->GetRect().InvalidateLayout();
    }
}

} // namespace tolvane
