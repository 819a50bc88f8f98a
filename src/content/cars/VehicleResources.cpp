/*
 * Hands the resource system what the cars need: handling and ground tables read from JSON, default
 * initial settings, a template for each car and the container that lists them. The physics
 * resources and the cars are registered by separate calls, and the layers are set up before the
 * first physics resource. Cars are tied to their templates by path alone.
 */
#include "content/cars/VehicleResources.h"

#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/physics/Vexo_GroundMaterials.h"
#include "vehicles/physics/Vexo_InitialSettings.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane::VehicleResources {

namespace {

// Both loops in `RegisterCars` take their path from here, so that a container entry finds the
// template registered for the same car.
std::string TemplatePath(VehicleID id) {
    return "Vehicles/" + ToString(id);
}

} // namespace

std::shared_ptr<Vexo_Settings> ReadSettings() {
    return std::make_shared<Vexo_Settings>(FromJson<Vexo_Settings>(Assets::Text("cars/handling.json")));
}

std::shared_ptr<Vexo_GroundMaterials> ReadGroundTable() {
    return std::make_shared<Vexo_GroundMaterials>(FromJson<Vexo_GroundMaterials>(Assets::Text("cars/ground.json")));
}

void RegisterPhysics() {
    GameLayers::Configure();
    Resources::Register<Vexo_Settings>(Vexo_Settings::ResourcePath, ReadSettings);
    Resources::Register<Vexo_GroundMaterials>(Vexo_GroundMaterials::ResourcePath, ReadGroundTable);
    Resources::Register<Vexo_InitialSettings>(Vexo_InitialSettings::ResourcePath,
                                              [] { return std::make_shared<Vexo_InitialSettings>(); });
}

void RegisterCars(std::function<void(SceneObject& root, const CarSpec& spec)> build) {
    for (const CarSpec& spec : CarCatalog::All()) {
        // The template holds its own copy of `build` but only a reference to the spec, so the
        // catalogue's entries must stay where they are for as long as templates can be built.
        Resources::RegisterTemplate(TemplatePath(spec.id), [build, &spec](SceneObject& root) { build(root, spec); });
    }
    VehicleContainer::Register([] {
        auto container = std::make_shared<VehicleContainer>();
        for (const CarSpec& spec : CarCatalog::All()) {
            container->vehicles.push_back({spec.id, spec.displayName, {{}, TemplatePath(spec.id)}});
        }
        return container;
    });
}

} // namespace tolvane::VehicleResources
