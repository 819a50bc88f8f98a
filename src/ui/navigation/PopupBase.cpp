/*
 * Routes a popup's show and hide through the scene's GameUIManager; with no manager in the scene,
 * the request is logged and dropped.
 */
#include "ui/navigation/PopupBase.h"

#include "ui/navigation/GameUIManager.h"

namespace tolvane {

void PopupBase::Show(bool immediate, UIData uiData) {
    if (const Ref<GameUIManager> manager = RequireManager()) {
        manager->ShowPopup(this, immediate, std::move(uiData));
    }
}

void PopupBase::Hide(bool immediate) {
    if (const Ref<GameUIManager> manager = RequireManager()) {
        manager->HidePopup(this, immediate);
    }
}

} // namespace tolvane
