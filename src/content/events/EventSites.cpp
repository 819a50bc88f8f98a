#include "content/events/EventSites.h"

#include "content/GameLayers.h"
#include "content/city/CityPlan.h"
#include "content/effects/GroundGlow.h"
#include "content/screens/Kit.h"
#include "engine/audio/SoundListener.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/PathDolly.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/canvas/Sprite.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventCountdownCameraDirector.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/gold/BillboardToCamera.h"
#include "gameplay/minimap/MinimapMarker.h"

namespace tolvane {
namespace {

using namespace kit;

struct Look {
    EventType type;
    Color color;
    std::string_view title;
    std::string_view icon;
};

Look LookOf(ZonePlace::Offer offer) {
    switch (offer) {
    case ZonePlace::Offer::TimeTrial:
        return {EventType::TimeTrial, theme::Blue, "TIME TRIAL", "timer"};
    case ZonePlace::Offer::JumpChallenge:
        return {EventType::JumpChallenge, theme::Orange, "JUMP CHALLENGE", "trending-up"};
    case ZonePlace::Offer::WatchAndEarn:
        break;
    }
    return {EventType::WatchAndEarn, theme::Green, "WATCH & EARN", "youtube-play"};
}

/// Larger than a coin's, with a dashed inner ring, and a taller shaft.
std::shared_ptr<Texture> RingTexture() {
    return GroundGlow::RingTexture("Events/ZoneRing",
                                   {.rimRadius = 0.9f, .rimWidth = 0.045f, .pool = 0.18f, .dashes = 12});
}

std::shared_ptr<Mesh> GlowMesh() {
    constexpr float Radius = ZonePlace::Radius + 0.5f;
    return GroundGlow::RingAndShaft("Events/ZoneGlow", {.ringHalfSize = Radius,
                                                        .rimU = 0.95f,
                                                        .segments = 24,
                                                        .top = 14.0f,
                                                        .footRadius = Radius - 0.4f,
                                                        .topRadius = Radius - 1.2f,
                                                        .footShade = 0.22f});
}

std::shared_ptr<Material> GlowMaterial(const Look& look) {
    return Resources::Shared<Material>(fmt::format("Events/ZoneGlow/{}", look.title), [&] {
        auto glow = Material::Unlit(look.color, Blend::Additive, RingTexture());
        glow->twoSided = true;
        glow->decal = true;
        return glow;
    });
}

/// A sign over the zone that turns to the camera: the icon and the name of the event.
void AddSign(SceneObject& zone, const Look& look) {
    constexpr Vec2 Size{620.0f, 150.0f};
    SceneObject& face = zone.AddChild("Sign", {0.0f, 4.6f, 0.0f});
    WorldCanvas(face, Size, 5.2f);
    face.AddComponent<BillboardToCamera>().lockYAxis = true;
    const Box sign(face);
    // Solid, so that neither a bright floor nor the zone's glow behind it washes it out.
    const auto panel = sign.Panel("signPanel").Radius(BoxLook::Round).AsRow(20.0f).Pad(34.0f, 16.0f);
    panel->color = theme::Sheet;
    panel->look.outlineWidth = 5.0f;
    panel->look.outlineColor = look.color;
    panel.Disc("iconBadge", look.color, 104.0f).Icon("icon", look.icon, 66.0f).Tint(theme::Night);
    panel.Text("title", look.title, Role::Title).FontSize(60.0f).Shadowed();
}

void AddZone(SceneObject& parent, const ZonePlace& zone) {
    const Look look = LookOf(zone.offer);
    SceneObject& object =
        parent.AddChild(zone.place.name, zone.place.position, math::Euler(0.0f, zone.place.yaw, 0.0f));
    object.SetActive(false);
    auto& trigger = object.AddComponent<BoxCollider>();
    trigger.center = {0.0f, 1.5f, 0.0f};
    trigger.size = {2.0f * ZonePlace::Radius, 3.0f, 2.0f * ZonePlace::Radius};
    object.AddComponent<EventArea>().eventType = look.type;

    // On the map in the zone's colour; it goes dark with the zone while a level runs. The watch-and-earn zones have
    // theirs already, which the free-gold screen points the way to.
    if (look.type != EventType::WatchAndEarn) {
        object.AddComponent<MinimapMarker>().Configure(Sprite::Icon(look.icon), {34.0f, 34.0f}, look.color, false,
                                                       true);
    }

    SceneObject& glow = object.AddChild("Glow");
    glow.AddComponent<MeshRenderer>(GlowMesh(), GlowMaterial(look)).shadows = Shadows::Off;
    AddSign(object, look);
    object.SetLayerRecursively(GameLayers::IgnoredByRays);
    object.SetActive(true);
}

/// Three shots around the car on its start line: a sweep round its nose, a low pass along its flank and a rise from
/// behind to where the chase camera takes over. The rig is moved to the car, so the paths are in the car's space.
EventCountdownCameraDirector& AddCountdownCamera() {
    SceneObject& rig = SceneObject::Create("EventCountdownRig");
    auto& director = rig.AddComponent<EventCountdownCameraDirector>();
    director.rig = rig.GetTransform();
    SceneObject& target = rig.AddChild("LookTarget", {0.0f, 0.8f, 0.0f});
    director.lookTarget = target.GetTransform();

    SceneObject& group = rig.AddChild("Cinematic");
    director.cinematicGroup = group;
    SceneObject& eye = group.AddChild("EventCamera");
    auto& camera = eye.AddComponent<Camera>();
    camera.priority = 1;
    camera.fieldOfView = 42.0f;
    director.brain = eye.AddComponent<CameraBlender>();
    director.brain->blendSeconds = 0.0f;
    eye.AddComponent<SoundListener>();

    const std::vector<std::vector<Vec3>> paths{
        {{-7.5f, 2.8f, 6.5f}, {-3.0f, 1.6f, 8.0f}, {2.5f, 1.0f, 7.0f}},
        {{4.2f, 0.55f, -3.5f}, {4.0f, 0.5f, 0.5f}, {3.6f, 0.6f, 4.0f}},
        {{0.8f, 1.2f, -5.5f}, {0.3f, 2.2f, -7.5f}, {0.0f, 2.6f, -8.0f}},
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SceneObject& shot = group.AddChild(fmt::format("HeroCamera{}", i + 1));
        auto& hero = shot.AddComponent<VirtualCamera>();
        hero.lookAt = target.GetTransform();
        hero.fieldOfView = 42.0f;
        auto& dolly = shot.AddComponent<PathDolly>();
        dolly.points = paths[i];
        director.heroCameras.emplace_back(hero);
        director.heroDollies.emplace_back(dolly);
    }
    return director;
}

} // namespace

void AddEventSites() {
    SceneObject& zones = SceneObject::Create("EventAreas");
    for (const ZonePlace& zone : CityPlan::Get().zones) {
        AddZone(zones, zone);
    }
    auto& manager = SceneObject::Create("EventManager").AddComponent<EventManager>();
    manager.countdownCamera = AddCountdownCamera();
}

} // namespace tolvane
