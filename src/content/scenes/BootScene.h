#pragma once

#include "engine/scene/Scene.h"

namespace tolvane {

/// The first scene: the boot, and everything that outlives scene switches, all screens included.
std::vector<Scene::Step> BootSceneSteps();

} // namespace tolvane
