#pragma once

#include "engine/core/Ref.h"

namespace tolvane {

class CanvasRect;

/// The HUD's gold counter, where gold flies to.
namespace GoldCounter {

/// The gameplay screen's counter, shown or not; empty when the scene's UI has no such screen.
Ref<CanvasRect> Find();
/// The coin of the counter that was enabled last and still is; empty while none is.
Ref<CanvasRect> FindCoin();

} // namespace GoldCounter
} // namespace tolvane
