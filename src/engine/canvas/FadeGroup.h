#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/TreeField.h"

namespace tolvane {

/// Fades, or shuts off from input, its object and everything under it. Nested groups combine.
class FadeGroup final : public CanvasElement {
public:
    TreeField<float> alpha = 1.0f;
    TreeField<bool> interactable = true;   // false: the controls under it are disabled
    TreeField<bool> catchesPointer = true; // false: pointers pass through it to what lies behind
};

} // namespace tolvane
