#include "content/scenes/CityScene.h"

#include "content/city/City.h"
#include "content/scenes/CityMinimap.h"
#include "content/scenes/VehicleCameraRig.h"
#include "engine/render/Camera.h"
#include "shell/scenes/GameManager.h"
#include "shell/settings/AdaptiveResolutionController.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {
namespace {

/// It has to be there from the start, to hear the camera announce itself.
void AddCarRegister() {
    auto& cars = SceneObject::Create("Vexo_SceneManager").AddComponent<Vexo_SceneManager>();
    cars.registerLastSpawnedVehicleAsPlayerVehicle = false; // GameManager says which car is the player's
}

GameManager& AddGameManager(const City& city) {
    auto& game = SceneObject::Create("GameManager").AddComponent<GameManager>();
    game.vehicleSpawnPoint = city.spawnPoint;
    game.vexoCamera = BuildVehicleCameraRig();
    game.trafficComponent = city.traffic;
    return game;
}

void AddAdaptiveResolution(const GameManager& game) {
    auto& controller = SceneObject::Create("AdaptiveResolution").AddComponent<AdaptiveResolutionController>();
    controller.targetCamera = game.vexoCamera->Object().GetComponentInChildren<Camera>();
    controller.maxFarClipPlane = controller.targetCamera->farClip;
}

/// Whatever plays in the city, a line each.
void AddManagers(const City& city) {
    AddCarRegister();
    const GameManager& game = AddGameManager(city);
    AddAdaptiveResolution(game);
    AddCityMinimap();
}

} // namespace

std::vector<Scene::Step> CitySceneSteps() {
    const auto city = std::make_shared<City>();
    std::vector<Scene::Step> steps = CitySteps(city);
    steps.emplace_back([city] { AddManagers(*city); });
    return steps;
}

} // namespace tolvane
