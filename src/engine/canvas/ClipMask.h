#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/TreeField.h"

namespace tolvane {

/// Hides, from the eye and from pointers, whatever of its children lies outside its rectangle. For screen canvases, and
/// upright: the mask itself does not turn, though its children may. Of nested round masks only the innermost is round.
class ClipMask final : public CanvasElement {
public:
    TreeField<float> cornerRadius = 0.0f; // `BoxLook::Round` makes a circle
    bool showsOwnImage = true;            // false: this object's image is not drawn, but still catches pointers
};

} // namespace tolvane
