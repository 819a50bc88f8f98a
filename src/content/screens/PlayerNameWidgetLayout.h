#pragma once

#include "content/screens/Kit.h"
#include "garage/menu/PlayerNameWidget.h"

namespace tolvane {

/// The chip in the top left corner of the view, and the card that it opens over the whole view.
Ref<PlayerNameWidget> BuildPlayerNameWidget(const kit::Box& view);

} // namespace tolvane
