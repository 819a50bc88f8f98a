#pragma once

#include "engine/core/Ref.h"

namespace tolvane {

class CanvasRect;

/// The HUD's gold counter, where gold flies to.
namespace GoldCounter {

/// The gameplay screen's counter, when the scene has that screen and the screen has one; shown or not.
Ref<CanvasRect> Find();
/// Its coin, or the whole counter when it has none.
Ref<CanvasRect> FindCoin();

} // namespace GoldCounter
} // namespace tolvane
