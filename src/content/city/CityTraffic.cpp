#include "content/city/CityTraffic.h"

#include "content/GameLayers.h"
#include "content/cars/CarMaterials.h"
#include "content/cars/TrafficModels.h"
#include "content/city/CityPlan.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "services/traffic/LaneTraffic.h"
#include "services/traffic/TrafficCar.h"

namespace tolvane {
namespace {

constexpr float Clearance = 0.25f; // m under the body's collider

void AddLook(SceneObject& root, const TrafficModel& model) {
    root.AddComponent<MeshRenderer>(model.mesh, model.material);
    // One shadow mesh for all, scaled to each, so that they are drawn together.
    const auto square =
        Resources::Shared<Mesh>("Traffic/Shadow", [] { return std::make_shared<Mesh>(Mesh::Plane(Vec2(1.0f))); });
    SceneObject& shadow = root.AddChild("ContactShadow", {0.0f, 0.03f, model.center.z});
    shadow.GetTransform().SetLocalScale({model.size.x + 0.7f, 1.0f, model.size.z + 0.7f});
    MeshRenderer& renderer = shadow.AddComponent<MeshRenderer>(square, CarMaterials::ContactShadow());
    renderer.shadows = Shadows::Off;
    renderer.drawDistance = 90.0f;
}

void AddBody(SceneObject& root, const TrafficModel& model) {
    TrafficCar& car = root.AddComponent<TrafficCar>();
    car.body = root.AddComponent<RigidBody>();
    car.body->mass = model.mass;
    car.body->angularDrag = 0.8f;

    BoxCollider& shell = root.AddComponent<BoxCollider>();
    shell.center = model.center + math::Up * (0.5f * Clearance);
    shell.size = model.size - math::Up * Clearance;
    for (const float x : {-0.36f, 0.36f}) {
        for (const float z : {-0.3f, 0.3f}) {
            SphereCollider& tyre = root.AddComponent<SphereCollider>();
            tyre.radius = Clearance;
            tyre.center = {x * model.size.x, Clearance, model.center.z + z * model.size.z};
            car.tyres.emplace_back(tyre);
        }
    }
}

} // namespace

Traffic& AddCityTraffic(SceneObject& parent) {
    using enum TrafficBody;
    constexpr std::array Fleet{Sedan,    Hatchback, Taxi,      Van, Sedan, Pickup, Hatchback,
                               BoxTruck, Sedan,     Hatchback, Van, Sedan, Pickup, Hatchback};
    LaneTraffic& traffic = parent.AddChild("Traffic").AddComponent<LaneTraffic>();
    traffic.lanes = CityPlan::Get().lanes;
    for (int i = 0; i < std::ssize(Fleet); ++i) {
        traffic.carPool.push_back(ObjectTemplate::Create("TrafficCar", [i, body = Fleet[i]](SceneObject& root) {
            const TrafficModel model = BuildTrafficModel(body, i);
            root.SetLayer(GameLayers::Traffic);
            AddLook(root, model);
            AddBody(root, model);
        }));
    }
    return traffic;
}

} // namespace tolvane
