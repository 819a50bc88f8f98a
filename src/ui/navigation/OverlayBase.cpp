/*
 * Hands an overlay's show and hide to the scene's GameUIManager; without one, RequireManager logs
 * a warning and the overlay stays as it was.
 */
#include "ui/navigation/OverlayBase.h"

#include "ui/navigation/GameUIManager.h"

namespace tolvane {

void OverlayBase::Show(bool immediate, UIData uiData) {
    if (const Ref<GameUIManager> manager = RequireManager()) {
        manager->ShowOverlayUI(this, immediate, std::move(uiData));
    }
}

void OverlayBase::Hide(bool immediate) {
    if (const Ref<GameUIManager> manager = RequireManager()) {
        manager->HideOverlayUI(this, immediate);
    }
}

} // namespace tolvane
