#pragma once

#include "engine/core/EnumNames.h"

namespace tolvane {

enum class SceneType {
    Starter = -1, // the boot scene
    MainMenu = 0, // the garage
    Game = 1,     // the city
};
TOLVANE_ENUM_NAMES(SceneType, Starter, MainMenu, Game)

} // namespace tolvane
