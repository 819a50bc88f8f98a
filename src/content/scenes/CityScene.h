#pragma once

#include "engine/scene/Scene.h"

namespace tolvane {

/// The scene "Game": the city with its camera and managers. The player's car is spawned into it later.
std::vector<Scene::Step> CitySceneSteps();

} // namespace tolvane
