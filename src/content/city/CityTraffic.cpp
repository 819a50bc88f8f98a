/*
 * Builds the city's cars in two forms from one set of models. Moving cars are templates in the
 * pool of a LaneTraffic, which gets its lanes from the plan; parked cars are placed at once, one
 * for each bay. Both take their physics from AddBody and their meshes from AddLook, so they look
 * and collide alike, but only the pooled ones get a TrafficCar to drive them. ModelAt keeps the
 * models as shared resources, so both uses draw on the same fourteen.
 */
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

#include <fmt/format.h>

namespace tolvane {
namespace {

// Also the radius of the tyre spheres, so that they fill just the gap under the shell and touch
// the ground at the root's height.
constexpr float Clearance = 0.25f;           // m under the body's collider
constexpr float ParkedDrawDistance = 130.0f; // m
constexpr std::size_t FleetSize = 14;
constexpr float CoarseFrom = 60.0f; // m, where a car is some fifty pixels long and a cell of its stand-in five

void AddLook(SceneObject& root, const TrafficModel& model, float drawDistance) {
    MeshRenderer& body = root.AddComponent<MeshRenderer>(model.mesh, model.material);
    body.drawDistance = drawDistance;
    body.coarseMesh = model.coarseMesh;
    body.coarseFrom = CoarseFrom;
    // One shadow mesh for all, scaled to each, so that they are drawn together.
    const auto square =
        Resources::Shared<Mesh>("Traffic/Shadow", [] { return std::make_shared<Mesh>(Mesh::Plane(Vec2(1.0f))); });
    // Raised 3 cm, so that it does not flicker against the road in the same plane.
    SceneObject& shadow = root.AddChild("ContactShadow", {0.0f, 0.03f, model.center.z});
    shadow.GetTransform().SetLocalScale({model.size.x + 0.7f, 1.0f, model.size.z + 0.7f});
    MeshRenderer& renderer = shadow.AddComponent<MeshRenderer>(square, CarMaterials::ContactShadow());
    renderer.shadows = Shadows::Off;
    renderer.drawDistance = 90.0f;
}

/// Returns its tyres, which it stands on.
std::vector<Ref<Collider>> AddBody(SceneObject& root, const TrafficModel& model) {
    root.SetLayer(GameLayers::Traffic);
    RigidBody& body = root.AddComponent<RigidBody>();
    body.mass = model.mass;
    body.angularDrag = 0.8f;

    BoxCollider& shell = root.AddComponent<BoxCollider>();
    // Raises the underside and leaves the top where it is: a model from 0 to 1.5 m gets a shell
    // from 0.25 to 1.5 m.
    shell.center = model.center + math::Up * (0.5f * Clearance);
    shell.size = model.size - math::Up * Clearance;
    std::vector<Ref<Collider>> tyres;
    for (const float x : {-0.36f, 0.36f}) {
        for (const float z : {-0.3f, 0.3f}) {
            SphereCollider& tyre = root.AddComponent<SphereCollider>();
            tyre.radius = Clearance;
            tyre.center = {x * model.size.x, Clearance, model.center.z + z * model.size.z};
            tyres.emplace_back(tyre);
        }
    }
    return tyres;
}

/// Models are counted through a fleet in which the common bodies come more often.
TrafficModel ModelAt(std::size_t index) {
    using enum TrafficBody;
    constexpr std::array<TrafficBody, FleetSize> Fleet{Sedan,    Hatchback, Taxi,      Van, Sedan, Pickup, Hatchback,
                                                       BoxTruck, Sedan,     Hatchback, Van, Sedan, Pickup, Hatchback};
    const std::size_t number = index % FleetSize;
    // The key holds the fleet number and not the body, so the sedans at 0 and 4 are separate
    // models.
    return *Resources::Shared<TrafficModel>(fmt::format("Traffic/Model{}", number), [&] {
        return std::make_shared<TrafficModel>(BuildTrafficModel(Fleet[number], static_cast<int>(number)));
    });
}

} // namespace

Traffic& AddCityTraffic(SceneObject& parent) {
    LaneTraffic& traffic = parent.AddChild("Traffic").AddComponent<LaneTraffic>();
    traffic.lanes = CityPlan::Get().lanes;
    for (std::size_t i = 0; i < FleetSize; ++i) {
        // The model is fetched here and kept in the template, so no car has to wait for one when
        // it is made.
        traffic.carPool.push_back(ObjectTemplate::Create("TrafficCar", [model = ModelAt(i)](SceneObject& root) {
            TrafficCar& car = root.AddComponent<TrafficCar>();
            car.tyres = AddBody(root, model);
            // Found only because AddBody has just added it.
            car.body = root.GetComponent<RigidBody>();
            AddLook(root, model, 0.0f);
        }));
    }
    return traffic;
}

void AddParkedCars(SceneObject& parent) {
    constexpr std::array<std::size_t, 5> Models{0, 1, 8, 5, 6}; // those that fit a bay
    SceneObject& group = parent.AddChild("ParkedCars");
    for (const Pose& bay : CityPlan::Get().parkedCars) {
        // Counts the cars placed so far, before this one is added: the sixth bay starts again with
        // the first model.
        const TrafficModel model = ModelAt(Models[group.Children().size() % Models.size()]);
        SceneObject& root = group.AddChild("ParkedCar", bay.position, bay.rotation);
        AddBody(root, model);
        AddLook(root, model, ParkedDrawDistance);
    }
}

} // namespace tolvane
