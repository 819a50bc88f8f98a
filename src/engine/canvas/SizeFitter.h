#pragma once

#include "engine/canvas/CanvasElement.h"

namespace tolvane {

/// Gives its rectangle the size that its text, layout group or hint prefers. In a layout group, the group decides.
class SizeFitter final : public CanvasElement {
public:
    bool fitsWidth = true;
    bool fitsHeight = true;
};

} // namespace tolvane
