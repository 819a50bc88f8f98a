#include "content/city/City.h"

#include "content/GameLayers.h"
#include "content/city/CityPlan.h"
#include "content/city/CityTraffic.h"
#include "content/city/art/CityMaterials.h"
#include "content/city/art/CityModels.h"
#include "content/city/art/FixtureModel.h"
#include "content/city/art/Minimap.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "gameplay/scenery/WindTurbine.h"
#include "services/traffic/Traffic.h"

#include <fmt/format.h>

#include <map>

namespace tolvane {
namespace {

struct LayerLook {
    const char* name;
    float drawDistance; // m; 0 for no limit
    Shadows shadows;
    /// From there a cell draws its far models, counted to its nearest point, as the draw distance is; 0 for none.
    float farFrom = 0.0f; // m
};

constexpr std::array<LayerLook, CityLayerCount> LayerLooks{{
    {"Facades", 0.0f, Shadows::On},
    // A tree's outline there is some ten pixels across, in the fog: three faces around do for five. It is drawn only
    // beyond the crowns of the Street layer, which it would show through.
    {"Bulk", 0.0f, Shadows::On, 300.0f},
    {"Signs", 200.0f, Shadows::On},
    // A tree there is some thirty pixels tall: a crown of fewer faces, a palm's fronds in fewer folds and a lamp
    // without its arm look the same.
    {"Street", 250.0f, Shadows::On, 120.0f},
    {"Trim", 90.0f, Shadows::On},
    {"Markings", 220.0f, Shadows::Off},
    {"Tarmac", 0.0f, Shadows::Off},
    {"Slabs", 0.0f, Shadows::Off},
    {"Turf", 0.0f, Shadows::Off},
    {"Water", 0.0f, Shadows::Off},
}};

constexpr float SolidFooting = 6.0f; // m that every solid reaches below its foot
// A cell's mesh is drawn in pieces of about this much a side, of which a view sends only those it shows: of a cell that
// the view's edge crosses, some 40% of the triangles lay out of sight.
constexpr float ScenerySpan = 45.0f; // m

/// The sun stands far enough south to shine up the avenues between the towers.
Atmosphere LateAfternoon() {
    Atmosphere light;
    light.sunHeading = 214.0f;
    light.sunElevation = 27.0f;
    light.sunColor = Color::Hex(0xFFDDB0);

    light.skyLight = Color::Hex(0xB6BED2); // with the warmth that sunlit walls throw into the streets
    light.groundLight = Color::Hex(0xAE9F90);
    light.fogStart = 110.0f;
    return light;
}

/// Holds what one load of the city needs from step to step.
class CityBuilder {
public:
    explicit CityBuilder(std::shared_ptr<City> city) : _city(std::move(city)) {}

    void Begin() {
        _city->root = SceneObject::Create("City");
        _city->root->AddComponent<Environment>(LateAfternoon());
        ModelLand(CityPlan::Get(), _geometry);
    }

    void PaintMaterials() { _materials.emplace(); }

    void ModelTown() {
        ModelRoads(CityPlan::Get(), _geometry);
        ModelPlaygrounds(CityPlan::Get(), _geometry);
        ModelBuildings(CityPlan::Get(), _geometry);
    }

    void Furnish() { ModelFixtures(CityPlan::Get(), _geometry); }

    void AddRenderers() {
        SceneObject& scenery = _city->root->AddChild("Scenery");
        // Nothing reads the scenery's triangles back: the ground is driven on from copies of its own.
        const auto toMesh = [](const MeshBuilder& pen) {
            const std::shared_ptr<Mesh> mesh = pen.ToMesh();
            mesh->JoinEqualVertices();
            mesh->GroupIntoPieces(ScenerySpan);
            mesh->KeepArraysOnlyUntilUploaded();
            return mesh;
        };
        for (const CityGeometry::CellKey& cell : _geometry.CellKeys()) {
            const MeshBuilder near = _geometry.NearCell(cell);
            if (near.IsEmpty()) {
                continue;
            }
            const LayerLook& look = LayerLooks[static_cast<int>(cell.layer)];
            SceneObject& object = scenery.AddChild(fmt::format("{} {},{}", look.name, cell.column, cell.row));
            MeshRenderer& renderer = object.AddComponent<MeshRenderer>(toMesh(near), (*_materials)[cell.layer]);
            renderer.isStatic = true;
            renderer.drawDistance = look.drawDistance;
            renderer.shadows = look.shadows;
            if (const MeshBuilder far = _geometry.FarCell(cell);
                look.farFrom > 0.0f && far.TriangleCount() < near.TriangleCount()) {
                renderer.coarseMesh = toMesh(far);
                renderer.coarseFrom = look.farFrom;
                renderer.coarseFromBounds = true;
            }
        }
        // The insides of the buildings, which hide what lies behind them from the camera.
        scenery.AddChild("Occluders").AddComponent<Occluder>().boxes = _geometry.Occluders();
    }

    void AddColliders() {
        SceneObject& solids = _city->root->AddChild("Solids");
        for (const auto& [grip, name] :
             {std::pair{Grip::Asphalt, "Asphalt"}, {Grip::Grass, "Grass"}, {Grip::Dirt, "Dirt"}}) {
            auto mesh = std::make_shared<Mesh>();
            mesh->positions = _geometry.SurfaceOf(grip).positions;
            mesh->indices = _geometry.SurfaceOf(grip).indices;
            MeshCollider& collider = solids.AddChild(name).AddComponent<MeshCollider>();
            collider.mesh = std::move(mesh);
            collider.material = SurfaceMaterial::Named(name);
        }
        for (const CityGeometry::Box& box : _geometry.Boxes()) {
            const bool isPole = std::max(box.size.x, box.size.z) < 1.0f;
            SceneObject& solid =
                solids.AddChild(isPole ? "Pole" : "Solid", box.center, math::Euler(0.0f, box.yaw, 0.0f));
            // The traffic's line of sight looks past posts and trunks.
            solid.SetLayer(isPole ? GameLayers::Obstacle : GameLayers::Default);
            // Each reaches well below the thin ground that it stands on: a car that reaches into one low down would
            // otherwise be pushed out through its bottom face, and through the ground with it.
            BoxCollider& collider = solid.AddComponent<BoxCollider>();
            collider.center = math::Down * (0.5f * SolidFooting);
            collider.size = box.size + math::Up * SolidFooting;
        }
        // There are thousands of plants: one object for the boxes of a plant that are turned alike.
        for (const CityGeometry::Foliage& plant : _geometry.Plants()) {
            std::map<float, SceneObject*> byTurn;
            for (const CityGeometry::Box& box : plant.boxes) {
                SceneObject*& leaves = byTurn[box.yaw];
                if (!leaves) {
                    leaves = &solids.AddChild("Leaves", plant.position, math::Euler(0.0f, plant.yaw + box.yaw, 0.0f));
                    leaves->SetLayer(GameLayers::Foliage);
                }
                BoxCollider& collider = leaves->AddComponent<BoxCollider>();
                collider.center = math::Euler(0.0f, -box.yaw, 0.0f) * box.center;
                collider.size = box.size;
                collider.SetTrigger(true);
            }
        }
    }

    void Finish() {
        const CityPlan& plan = CityPlan::Get();
        _city->spawnPoint = AddMarker(plan.spawn);
        for (const CityPlace& place : plan.onlineSpawns) {
            _city->onlineSpawns.emplace_back(AddMarker(place));
        }
        for (const CityPlace& place : plan.markers) {
            AddMarker(place);
        }
        AddRotors(plan);
        AddParkedCars(*_city->root);
        _city->traffic = AddCityTraffic(*_city->root);
    }

private:
    Transform& AddMarker(const CityPlace& place) {
        return _city->root->AddChild(place.name, place.position, place.ToPose().rotation).GetTransform();
    }

    void AddRotors(const CityPlan& plan) {
        const std::shared_ptr<Mesh> blades = fixtures::TurbineRotor().ToMesh();
        Random random(3);
        for (const CityPlace& turbine : plan.turbines) {
            const Pose hub =
                turbine.ToPose() * Pose{fixtures::TurbineHub, math::Euler(0.0f, 0.0f, random.Range(0.0f, 120.0f))};
            SceneObject& rotor = _city->root->AddChild("Rotor", hub.position, hub.rotation);
            rotor.AddComponent<MeshRenderer>(blades, (*_materials)[CityLayer::Bulk]).shadows = Shadows::Off;
            rotor.AddComponent<WindTurbine>().rotationAngle = {0.0f, 0.0f, random.Range(1.0f, 1.4f)};
        }
    }

    std::shared_ptr<City> _city;
    CityGeometry _geometry;
    std::optional<CityMaterials> _materials;
};

} // namespace

std::vector<Scene::Step> CitySteps(std::shared_ptr<City> city) {
    const auto builder = std::make_shared<CityBuilder>(std::move(city));
    std::vector<Scene::Step> steps;
    for (const auto step :
         {&CityBuilder::Begin, &CityBuilder::PaintMaterials, &CityBuilder::ModelTown, &CityBuilder::Furnish,
          &CityBuilder::AddRenderers, &CityBuilder::AddColliders, &CityBuilder::Finish}) {
        steps.emplace_back([builder, step] { ((*builder).*step)(); });
    }
    return steps;
}

City BuildCity() {
    const auto city = std::make_shared<City>();
    for (const Scene::Step& step : CitySteps(city)) {
        step();
    }
    return *city;
}

void RegisterCityResources() {
    Resources::Register<Texture>("MinimapBaked", [] {
        auto map =
            std::make_shared<Texture>(PaintMinimap(CityPlan::Get()), TextureSampling{.wrap = TextureWrap::Clamp});
        map->KeepPixelsOnlyUntilUploaded();
        return map;
    });
}

} // namespace tolvane
