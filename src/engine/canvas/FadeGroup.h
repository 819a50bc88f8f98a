#pragma once

#include "engine/canvas/CanvasElement.h"

namespace tolvane {

/// Fades, or shuts off from input, its object and everything under it. Nested groups combine.
class FadeGroup final : public CanvasElement {
public:
    float alpha = 1.0f;
    bool interactable = true;   // false: the controls under it are disabled
    bool catchesPointer = true; // false: pointers pass through it to what lies behind
};

} // namespace tolvane
