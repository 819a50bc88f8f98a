#pragma once

#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// Says how much of the package's own dashboard a canvas should show. The game's HUD does not use it.
class Vexo_UI_DashboardDisplay final : public Vexo_Core {
public:
    enum class DisplayType { Full, Customization, TopButtonsOnly, Off };

    DisplayType displayType = DisplayType::Full;
};

} // namespace tolvane
