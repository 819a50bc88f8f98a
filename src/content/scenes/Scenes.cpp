/*
 * Ties each scene name to the function that returns its build steps; the loading scene returns
 * none, so it builds nothing itself.
 */
#include "content/scenes/Scenes.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/CityScene.h"
#include "content/scenes/GarageScene.h"

namespace tolvane {

void RegisterScenes() {
    Scene::Register(std::string(BootSceneName), BootSceneSteps);
    Scene::Register("MainMenu", GarageSceneSteps);
    Scene::Register("Game", CitySceneSteps);
    Scene::Register("EmptySceneForLoading", [] { return std::vector<Scene::Step>(); });
}

} // namespace tolvane
