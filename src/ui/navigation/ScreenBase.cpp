/*
 * Turns Open into SwitchScreen on the scene's GameUIManager; without a manager, only a warning
 * results.
 */
#include "ui/navigation/ScreenBase.h"

#include "ui/navigation/GameUIManager.h"

namespace tolvane {

void ScreenBase::Open(bool immediate, UIData uiData) {
    if (const Ref<GameUIManager> manager = RequireManager()) {
        manager->SwitchScreen(this, immediate, std::move(uiData));
    }
}

} // namespace tolvane
