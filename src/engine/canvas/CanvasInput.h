#pragma once

#include "engine/core/Ref.h"

namespace tolvane {

class Control;

/// Hands the pointers of `Input` to the screen canvases at the start of each frame; `CanvasPointer.h` has the rules.
namespace CanvasInput {

/// Whether something on a canvas catches that pointer where it is now. -1 is the mouse.
bool IsPointerOverUi(int pointerId = -1);

Ref<Control> SelectedControl();
/// With an empty reference, nothing is selected.
void SetSelectedControl(Ref<Control> control);

/// For the frame loop.
void Dispatch();

} // namespace CanvasInput
} // namespace tolvane
