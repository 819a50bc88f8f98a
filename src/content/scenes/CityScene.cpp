#include "content/scenes/CityScene.h"

#include "content/characters/CharacterTemplates.h"
#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "content/effects/CoinModel.h"
#include "content/scenes/CityActivities.h"
#include "content/scenes/CityMinimap.h"
#include "content/scenes/VehicleCameraRig.h"
#include "engine/render/Camera.h"
#include "gameplay/gold/GoldSpawner.h"
#include "gameplay/scenery/ColorGradeController.h"
#include "gameplay/scenery/PerLayerCulling.h"
#include "multiplayer/session/MultiplayerSpawnPoints.h"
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

/// Its name and those of the markers are what saves remember the coins by: never rename them.
void AddCoins() {
    SceneObject& coins = SceneObject::Create("CityGold", false);
    for (const CityPlace& place : CityPlan::Get().coins) {
        coins.AddChild(place.name, place.position);
    }
    coins.AddComponent<GoldSpawner>().goldTemplate = CoinModel::Template();
    coins.SetActive(true);
}

/// Coins are never switched off to cull them, which would stop their countdowns: the camera culls their layer.
void AddCulling(Camera& camera) {
    camera.Object().AddComponent<PerLayerCulling>().settings = {{"Coin", 320.0f}};
}

/// The places of the cars of an online room: its markers, in their order, under one set.
void AddOnlineSpawns(const City& city) {
    SceneObject& set = SceneObject::Create("MultiplayerSpawnPoints", false);
    for (const Ref<Transform>& spawn : city.onlineSpawns) {
        spawn->Object().SetParent(&set);
    }
    set.AddComponent<MultiplayerSpawnPoints>();
    set.SetActive(true);
}

void AddColorGrade() {
    SceneObject::Create("ColorGrade").AddComponent<ColorGradeController>();
}

/// Whatever plays in the city, a line each.
void AddManagers(const City& city) {
    AddCarRegister();
    const GameManager& game = AddGameManager(city);
    AddAdaptiveResolution(game);
    AddCulling(*game.vexoCamera->Object().GetComponentInChildren<Camera>());
    AddColorGrade();
    AddCoins();
    AddCulling(AddOnFootMode());
    AddCityMinimap();
    AddMicroGoals();
    AddDestructibleProps();
    AddWatchZoneMarkers();
    AddOnlineSpawns(city);
}

} // namespace

std::vector<Scene::Step> CitySceneSteps() {
    const auto city = std::make_shared<City>();
    std::vector<Scene::Step> steps = CitySteps(city);
    steps.emplace_back([city] { AddManagers(*city); });
    return steps;
}

} // namespace tolvane
