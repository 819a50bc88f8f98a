#pragma once

#include "content/screens/Kit.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane::kit {

/// Makes an object the screen canvas and UI manager of its scene. Views are then added with `View`; whatever the order
/// of adding, overlays are drawn over screens and popups over both.
Node<GameUIManager> MakeUi(SceneObject& object, int sortOrder = 0);

} // namespace tolvane::kit
