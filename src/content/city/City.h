#pragma once

#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace tolvane {

class Traffic;

/// What the rest of the city scene is wired to. Where things go is in CityPlan.
struct City {
    Ref<SceneObject> root;
    Ref<Transform> spawnPoint;
    std::vector<Ref<Transform>> onlineSpawns;
    Ref<Traffic> traffic; // not yet started
};

/// The steps that build the city into a scene: its light, meshes, colliders, markers, turbines and traffic.
/// `city` is filled in by the time that the last one has run.
std::vector<Scene::Step> CitySteps(std::shared_ptr<City> city);

/// All the steps at once, into the running scene.
City BuildCity();

/// Registers the texture "MinimapBaked": north up, `city::MapSize` metres square around the origin.
void RegisterCityResources();

} // namespace tolvane
