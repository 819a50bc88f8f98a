#pragma once

#include "engine/scene/Scene.h"

namespace tolvane {

/// The scene "MainMenu": the showroom with its camera and managers.
std::vector<Scene::Step> GarageSceneSteps();

} // namespace tolvane
