/*
 * Passes a click on as Clicked while the control is usable.
 */
#include "engine/canvas/Button.h"

#include "engine/canvas/TreeField.h"

namespace tolvane {

void Button::SetShortcutKey(std::string key) {
    if (key != _shortcutKey) {
        _shortcutKey = std::move(key);
        // CanvasQuery keeps its key owners until this count of changes moves.
        TreeChanges::Note();
    }
}

void Button::OnPointerClick(const CanvasPointer&) {
    if (IsUsable()) {
        Clicked();
    }
}

} // namespace tolvane
