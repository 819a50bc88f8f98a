/*
 * Fills the city with things to do, through three independent functions that each create a root
 * object of their own. The micro goals come from a JSON table, while props and watch zone markers
 * are placed from the city plan. Props go through one template for each kind, whose builder sets
 * up an intact and a destroyed look and hands both to the component that owns them.
 */
#include "content/scenes/CityActivities.h"

#include "content/GameLayers.h"
#include "content/city/CityPlan.h"
#include "content/city/art/PropModels.h"
#include "content/screens/Theme.h"
#include "engine/core/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/goals/MicroGoalManager.h"
#include "gameplay/minimap/MinimapMarker.h"
#include "gameplay/props/DestructibleLevelProp.h"

#include <map>

namespace tolvane {
namespace {

constexpr float PropDrawDistance = 140.0f; // m

// Icons are looked up by name here, before each goal is moved into a shared pointer to const and
// can no longer be changed through it. A goal without an icon name keeps its default icon.
std::vector<MicroGoalPtr> GoalPool() {
    auto goals = FromJson<std::vector<MicroGoalDefinition>>(Assets::Text("goals/micro_goals.json"));
    std::vector<MicroGoalPtr> pool;
    for (MicroGoalDefinition& goal : goals) {
        if (!goal.iconName.empty()) {
            goal.icon = Sprite::Icon(goal.iconName);
        }
        pool.push_back(std::make_shared<const MicroGoalDefinition>(std::move(goal)));
    }
    return pool;
}

std::shared_ptr<Material> PropMaterial() {
    return Resources::Shared<Material>("Props/Paint", [] { return Material::Lit(Color::White, 0.25f); });
}

// The path is the key under which the mesh is shared, so different shapes need different paths.
// Kind 2 uses Props/2/Intact, Props/2/Remnant and Props/2/Piece0 onwards.
MeshRenderer& AddRenderer(SceneObject& object, std::string_view path, const MeshBuilder& mesh) {
    auto& renderer =
        object.AddComponent<MeshRenderer>(Resources::Shared<Mesh>(path, [&] { return mesh.ToMesh(); }), PropMaterial());
    renderer.drawDistance = PropDrawDistance;
    return renderer;
}

/// The intact look is the pieces at rest, as one mesh.
MeshBuilder IntactMesh(const props::PropArt& art) {
    MeshBuilder intact;
    for (const props::PropPiece& piece : art.pieces) {
        const auto placed = intact.At(piece.center);
        intact.Append(piece.mesh);
    }
    return intact;
}

// Runs as the builder of a template, so it must depend on nothing but the kind.
void BuildProp(SceneObject& root, PropPlace::Kind kind) {
    const props::PropArt& art = props::Art(kind);
    const std::string name = fmt::format("Props/{}", static_cast<int>(kind));

    auto& trigger = root.AddComponent<BoxCollider>();
    // The origin of a prop is at its foot, so the box is raised by half its height: a size of 1 m
    // in y spans 0 to 1 m.
    trigger.center = {0.0f, art.size.y / 2.0f, 0.0f};
    trigger.size = art.size;
    trigger.SetTrigger(true);

    SceneObject& intact = root.AddChild("Intact");
    AddRenderer(intact, name + "/Intact", IntactMesh(art)).isStatic = true;

    SceneObject& destroyed = root.AddChild("Destroyed");
    AddRenderer(destroyed, name + "/Remnant", art.remnant).shadows = Shadows::Off;
    std::vector<Ref<RigidBody>> pieces;
    for (std::size_t i = 0; i < art.pieces.size(); ++i) {
        const props::PropPiece& piece = art.pieces[i];
        // Each piece starts at the same center that IntactMesh used, so the pieces together match
        // the intact look.
        SceneObject& object = destroyed.AddChild(fmt::format("Piece{}", i), piece.center);
        AddRenderer(object, fmt::format("{}/Piece{}", name, i), piece.mesh);
        object.AddComponent<BoxCollider>().size = piece.size;
        auto& body = object.AddComponent<RigidBody>();
        body.mass = piece.mass;
        body.angularDrag = 0.4f;
        // Loose parts pass through cars and wheels: a knocked cone never dents the car that knocked it.
        object.SetLayer(GameLayers::DetachablePart);
        pieces.emplace_back(body);
    }

    auto& prop = root.AddComponent<DestructibleLevelProp>();
    prop.baseVisual = intact;
    prop.destructedVisual = destroyed;
    prop.destructedRigidbodies = std::move(pieces);
    root.SetLayer(GameLayers::Prop);
    intact.SetLayer(GameLayers::Prop);
}

} // namespace

// The object is created inactive and switched on at the end, so that the manager has its goals
// before it becomes active.
void AddMicroGoals() {
    auto& goals = SceneObject::Create("MicroGoals", false);
    goals.AddComponent<MicroGoalManager>().goalPool = GoalPool();
    goals.SetActive(true);
}

void AddDestructibleProps() {
    SceneObject& root = SceneObject::Create("Props");
    std::map<PropPlace::Kind, std::shared_ptr<ObjectTemplate>> templates; // of this scene
    for (const PropPlace& place : CityPlan::Get().props) {
        // A reference into the map, null the first time a kind turns up, so the assignment below
        // stores the template for later places. Three places of one kind and one of another make
        // two templates and four props.
        std::shared_ptr<ObjectTemplate>& made = templates[place.kind];
        if (!made) {
            // The kind is captured by value, because the template keeps the builder beyond this
            // pass of the loop.
            made = ObjectTemplate::Create(fmt::format("Prop{}", static_cast<int>(place.kind)),
                                          [kind = place.kind](SceneObject& prop) { BuildProp(prop, kind); });
        }
        made->Instantiate({.parent = &root, .pose = Pose::Facing(place.position, place.yaw)});
    }
}

void AddWatchZoneMarkers() {
    SceneObject& root = SceneObject::Create("WatchZoneMarkers");
    for (const ZonePlace& zone : CityPlan::Get().zones) {
        // Zones with any other offer get no marker from here.
        if (zone.offer == ZonePlace::Offer::WatchAndEarn) {
            SceneObject& marker = root.AddChild(zone.place.name, zone.place.position);
            marker.AddComponent<MinimapMarker>().Configure(Sprite::Icon("youtube-play"), {30.0f, 30.0f}, theme::Green,
                                                           true, true);
        }
    }
}

} // namespace tolvane
