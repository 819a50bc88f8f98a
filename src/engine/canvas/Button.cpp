#include "engine/canvas/Button.h"

namespace tolvane {

void Button::OnPointerClick(const CanvasPointer&) {
    if (IsUsable()) {
        Clicked();
    }
}

} // namespace tolvane
