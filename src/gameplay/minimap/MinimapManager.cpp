/*
 * Keeps the list of markers and the baked map in static storage, and late in each frame passes the
 * view, the player's heading and the marker places to the live MinimapWidget. OnStart begins the
 * load and OnLateFrame hands the texture over once both it and the widget are there, so either may
 * come first. The target is chosen anew each frame before the view is worked out, because the yaw
 * and the marker places depend on it. Places are reckoned in widget radii from the player, with 1
 * at the rim.
 */
#include "gameplay/minimap/MinimapManager.h"

#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "gameplay/minimap/MinimapMarker.h"
#include "gameplay/minimap/MinimapWidget.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/MultiplayerRunner.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo_Camera.h"

#include <algorithm>

namespace tolvane {
namespace {

struct LoadedMap {
    std::string name;
    std::shared_ptr<Texture> texture;
};

GameStatic<std::vector<Ref<MinimapMarker>>> markers;
GameStatic<LoadedMap> loadedMap;

/// Degrees: 0 facing north (+Z), 90 facing east.
float HeadingOf(const Transform& transform) {
    // Taking x before z measures the angle from north: facing east, (1, 0), gives 90.
    const Vec3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * 57.29578f;
}

/// The walking character, while the player is on foot.
const PlayerCharacterController* Walker() {
    const Ref<OnFootModeController> onFoot = OnFootModeController::Instance();
    return onFoot && onFoot->IsOnFoot() ? onFoot->Character().Get() : nullptr;
}

MinimapWidget* LiveWidget() {
    MinimapWidget* const widget = MinimapWidget::Instance();
    return widget && widget->IsActiveAndEnabled() ? widget : nullptr;
}

/// The player's car while the player walks beside it; online, not while anybody drives it.
Ref<MainVehicleBehaviour> ParkedCar() {
    const Ref<GameManager> game = Walker() && GameManager::Exists() ? GameManager::Instance() : nullptr;
    const Ref<MainVehicleBehaviour> car = game ? game->SpawnedVehicle() : nullptr;
    if (!car) {
        return nullptr;
    }
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (multiplayer && multiplayer->IsInSession()) {
        if (const NetworkVehicle* const networked = NetworkVehicle::TryGetForCar(*car);
            networked && networked->IsDriven()) {
            return nullptr;
        }
    }
    return car;
}

/// Online, after the player has taken another car: the first one that the player brought into the room, while no
/// active player drives it.
Ref<MainVehicleBehaviour> OwnedCar() {
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    const MultiplayerRunner* const runner =
        multiplayer && multiplayer->IsInSession() ? multiplayer->SessionRunner() : nullptr;
    if (!runner) {
        return nullptr;
    }
    const Ref<GameManager> game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const Ref<MainVehicleBehaviour> current = game ? game->SpawnedVehicle() : nullptr;
    for (const Ref<NetworkVehicle>& vehicle : NetworkVehicle::All()) {
        const Ref<MainVehicleBehaviour> car = vehicle ? vehicle->Car() : nullptr;
        if (car && car != current && !vehicle->IsDrivenByActivePlayer() &&
            vehicle->OriginalOwner() == runner->LocalPlayer()) {
            return car;
        }
    }
    return nullptr;
}

} // namespace

void MinimapManager::RegisterMarker(MinimapMarker* marker) {
    // A marker listed twice would take two slots in the widget, so repeats are ignored, as is
    // null.
    if (marker &&
        std::ranges::none_of(*markers, [marker](const Ref<MinimapMarker>& listed) { return listed == marker; })) {
        if (markers->capacity() == 0) {
            markers->reserve(32);
        }
        markers->emplace_back(marker);
    }
}

void MinimapManager::UnregisterMarker(MinimapMarker* marker) {
    std::erase_if(*markers, [marker](const Ref<MinimapMarker>& listed) { return listed == marker; });
}

void MinimapManager::UnloadMapTexture() {
    // The widget lets go of the texture before it is unloaded. Only OnStart begins a load, so this
    // manager does not fetch the map again afterwards.
    if (MinimapWidget* const widget = MinimapWidget::Instance()) {
        widget->ClearMap();
    }
    if (loadedMap->texture) {
        Resources::Unload(loadedMap->name);
    }
    *loadedMap = LoadedMap();
}

bool MinimapManager::HudConnected() const {
    return MinimapWidget::Instance() != nullptr;
}

bool MinimapManager::MapLoaded() const {
    return loadedMap->texture != nullptr;
}

int MinimapManager::ActiveMarkers() const {
    return static_cast<int>(markers->size());
}

// The default path "assets/minimap/Resources/MinimapBaked.png" gives "MinimapBaked". Backslashes
// count as slashes, and the last matching folder is the one that matters.
std::string MinimapManager::ResourceNameOf(std::string path) {
    std::ranges::replace(path, '\\', '/');
    std::string folded = path;
    // The folder is searched for in a lower-cased copy of the same length, so its position also
    // fits the original, from which the name is cut with its case kept. The unsigned char keeps
    // negative values out of tolower.
    std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::string_view Folder = "/resources/";
    const std::size_t folder = folded.rfind(Folder);
    if (folder == std::string::npos) {
        return {};
    }
    std::string name = path.substr(folder + Folder.size());
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

void MinimapManager::OnStart() {
    // The map outlives the scene, so a new manager may find it already loaded.
    if (loadedMap->texture || _mapLoadStarted) {
        return;
    }
    _mapLoadStarted = true;
    std::string name = ResourceNameOf(captureOutputPath);
    if (name.empty()) {
        Log::Error("[MinimapManager] Capture path '{}' is not under a 'Resources' folder, so the baked map cannot be "
                   "loaded at runtime.",
                   captureOutputPath);
        return;
    }
    LoadMapAsync(std::move(name)).Forget();
}

// The name is taken by value because it must last across the wait, when the caller's string is
// gone. If the load fails, the stored map stays as it was and the minimap runs without a new one.
Task<> MinimapManager::LoadMapAsync(std::string name) {
    std::shared_ptr<Texture> texture = co_await Resources::LoadAsync<Texture>(name);
    if (!texture) {
        Log::Error("[MinimapManager] No baked minimap texture found at 'Resources/{}'.", name);
        co_return;
    }
    *loadedMap = {std::move(name), std::move(texture)};
}

void MinimapManager::OnLateFrame() {
    MinimapWidget* const widget = LiveWidget();
    if (!widget) {
        return;
    }
    _target = FindTarget();
    // Done before the target is tested, so that the car markers are kept up or switched off even
    // in frames without a target.
    UpdateLocalVehicleMarker();
    if (!_target) {
        if (_trackingActive) {
            widget->SetTrackingActive(false);
            _trackingActive = false;
        }
        return;
    }
    // The texture can outlast a widget: the comparison gives it to a new widget, and does not
    // configure one that already has it.
    if (loadedMap->texture && widget->CurrentMap() != loadedMap->texture) {
        widget->ConfigureMap(loadedMap->texture);
    }
    if (!_trackingActive) {
        widget->SetTrackingActive(true);
        _trackingActive = true;
    }
    UpdateMinimap(*widget);
}

Ref<Transform> MinimapManager::FindTarget() const {
    // On foot the character is followed, even though the car is still there.
    if (const PlayerCharacterController* walker = Walker()) {
        return Ref<Transform>(&walker->GetTransform());
    }
    const Ref<GameManager> game = GameManager::Instance();
    const Ref<MainVehicleBehaviour> car = game ? game->SpawnedVehicle() : nullptr;
    return car ? Ref<Transform>(&car->GetTransform()) : Ref<Transform>();
}

void MinimapManager::UpdateLocalVehicleMarker() {
    MaintainVehicleMarker(_localVehicleMarker, ParkedCar().Get());
    MaintainVehicleMarker(_ownedVehicleMarker, OwnedCar().Get());
}

void MinimapManager::MaintainVehicleMarker(Ref<MinimapMarker>& marker, const MainVehicleBehaviour* car) const {
    if (!car || !localVehicleIcon) {
        if (marker) {
            // Switched off rather than destroyed, so the same marker serves again when the car
            // next needs one.
            marker->SetEnabled(false);
        }
        return;
    }
    // The marker is a component of the car and cannot move to another, so a change of car destroys
    // it and takes one on the new car.
    if (marker && &marker->Object() != &car->Object()) {
        marker->Destroy();
        marker = nullptr;
    }
    if (!marker) {
        marker = &car->Object().GetOrAddComponent<MinimapMarker>();
    }
    // Applied every frame, so a changed icon, size or colour shows without further ado.
    marker->Configure(localVehicleIcon, localVehicleIconSize, localVehicleIconColor, true, false);
    marker->SetEnabled(true);
}

// The first source available wins: the set rotationSource, the walker's camera, the vehicle
// camera, then the target itself. With none the yaw is 0, north up.
float MinimapManager::ResolveViewYaw() const {
    const Transform* source = rotationSource.Get();
    if (const PlayerCharacterController* walker = Walker(); !source && walker && walker->CameraReference()) {
        source = walker->CameraReference().Get();
    }
    if (!source) {
        const Ref<GameManager> game = GameManager::Instance();
        const Ref<Vexo_Camera> rig = game ? game->VexoCamera() : nullptr;
        if (rig && rig->actualCamera) {
            source = &rig->actualCamera->GetTransform();
        }
    }
    if (!source) {
        source = _target.Get();
    }
    const float yaw = source ? HeadingOf(*source) : 0.0f;
    return invertMapRotation ? -yaw : yaw;
}

void MinimapManager::UpdateMinimap(MinimapWidget& widget) const {
    const float halfView = viewWorldDiameter / 2.0f;
    // A view of almost no width would make the scale below blow up.
    if (halfView < 1e-4f) {
        return;
    }
    // With the default 300 m across, half is 150, so a marker 75 m away lies at 0.5, halfway to
    // the rim.
    const float k = 1.0f / halfView; // world metres to widget radii
    const Vec3 player = _target->Position();
    const float rotationZ = ResolveViewYaw();

    widget.SetMapView({k * (player.x - areaCenter.x), k * (player.z - areaCenter.z)}, rotationZ, MapExtentRatio());
    // 0 when the target faces the way the map is turned; with the view at 90 and the target at 120
    // it is -30.
    widget.SetPlayerHeading(rotatePlayerToVehicle ? rotationZ - HeadingOf(*_target) : 0.0f);

    const float radians = glm::radians(rotationZ);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // At least 1, because the icon size is divided by it below.
    const float radius = std::max(widget.Radius(), 1.0f);
    int slot = 0;
    for (const Ref<MinimapMarker>& marker : *markers) {
        if (!marker) {
            continue;
        }
        const Vec3 place = marker->GetTransform().Position();
        const float d = k * (place.x - player.x);
        const float e = k * (place.z - player.z);
        // Turns the offset so that the view direction points up: at a yaw of 90, a marker to the
        // east at (0.5, 0) comes to (0, 0.5).
        Vec2 n{c * d - s * e, s * d + c * e};
        const float f = glm::length(n);
        if (marker->ClampToEdge()) {
            if (f > 1e-4f && f > markerEdgeClamp) {
                // Keeps the direction and shortens the length: at a distance of 2 and a clamp of
                // 0.92 the factor is 0.46. The test for a tiny length avoids dividing by zero.
                n *= markerEdgeClamp / f;
            }
        } else if (f > 1.0f && f > std::max(marker->Size().x, marker->Size().y) * 0.5f / radius + 1.02f) {
            // The limit allows for half the icon: 26 wide on a radius of 100 gives 0.13 + 1.02 =
            // 1.15, so at 1.1 it is still drawn and at 1.2 it is left out.
            continue; // wholly outside the circle
        }
        widget.SetMarker(slot++, marker->Icon(), marker->Size(), marker->IconColor(), n,
                         marker->KeepUpright() ? 0.0f : rotationZ);
    }
    // Skipped markers take no slot, so the used ones run from 0 without gaps and whatever an
    // earlier frame left beyond them is hidden.
    widget.HideMarkersFrom(slot);
}

} // namespace tolvane
