/*
 * Puts the player's car into the scene and keeps track of which car is being driven.
 * `SpawnCurrentVehicleAsync` loads the selected car's template, places an instance, gives the
 * player control and starts the traffic around it. `_spawnedVehicle` is the shared state: spawning
 * returns it if it is set, and swapping or clearing the controlled car changes it. The traffic
 * methods do their work only after the traffic was started by a spawn.
 */
#include "shell/scenes/GameManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "gameplay/gold/ClaimGoldMultiplierWithAdsOverlay.h"
#include "gameplay/milestones/DriveDistanceMilestoneOverlay.h"
#include "gameplay/milestones/MilestoneCompletedOverlay.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "services/traffic/Traffic.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/physics/Vexo_Camera.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {
namespace {

// Loading the template fills the bar to 0.9; the last tenth is reported when the car stands in the
// scene.
constexpr float TemplateProgressEnd = 0.9f;

// The registry must not be empty, since the fallback takes its first entry; the caller checks
// that. The fallback isn't written to the save, so the selection there stays as it was.
VehicleID ChooseVehicle(const VehicleContainer& registry) {
    const VehicleID selected = SaveManager::SelectedVehicle();
    if (selected != VehicleID::None && registry.Contains(selected)) {
        return selected;
    }
    const VehicleID first = registry.Vehicles().front().ID;
    Log::Error("[GameManager] Selected vehicle '{}' is unavailable. Falling back to '{}'.", ToString(selected),
               ToString(first));
    return first;
}

// Null stands for each kind of failure, already logged here, so the caller just passes it on.
Task<Ref<MainVehicleBehaviour>> LoadSelectedTemplateAsync(ProgressSink progress, CancellationToken token) {
    const auto registry = VehicleContainer::Instance();
    if (!registry || registry->Vehicles().empty()) {
        Log::Error("[GameManager] No vehicles registered in the VehicleContainer.");
        co_return nullptr;
    }
    const VehicleID id = ChooseVehicle(*registry);
    const ResourceObject<MainVehicleBehaviour>* resource = registry->GetTemplate(id);
    if (!resource || !resource->IsValid()) {
        Log::Error("[GameManager] Vehicle '{}' has no valid object template assigned.", ToString(id));
        co_return nullptr;
    }
    const Ref<MainVehicleBehaviour> loaded = co_await WithCancellation(resource->LoadAsync(progress), token);
    ReportProgress(progress, 1.0f);
    if (!loaded) {
        Log::Error("[GameManager] The object template of vehicle '{}' failed to load.", ToString(id));
    }
    co_return loaded;
}

// Needs a live `Vexo_SceneManager` and a car with a controller. Spawning and swapping both go
// through here, so the physics side follows the same car as `_spawnedVehicle`.
void RegisterPlayer(const MainVehicleBehaviour& car) {
    Vexo_SceneManager::Instance()->RegisterPlayer(*car.vehicleController);
}

} // namespace

Task<Ref<MainVehicleBehaviour>> GameManager::SpawnCurrentVehicleAsync(ProgressSink progress, CancellationToken token) {
    ReportProgress(progress, 0.0f);
    // Asking again while a car is set loads nothing: progress goes to 0 and then to 1, and the
    // same car is returned.
    if (!_spawnedVehicle) {
        if (!vehicleSpawnPoint) {
            Log::Error("[GameManager] No vehicle spawn point assigned.");
            co_return nullptr;
        }
        const Ref<MainVehicleBehaviour> carTemplate =
            co_await LoadSelectedTemplateAsync(RangedProgress(progress, 0.0f, TemplateProgressEnd), token);
        if (!carTemplate) {
            co_return nullptr;
        }
        // The last chance to stop: a cancellation that came in as the load finished must not leave
        // a car in the scene.
        token.ThrowIfCancelled();

        // Worked out after the load, so it reflects the session as it is now and not as it was
        // when the spawn was requested.
        const Pose pose = SpawnPose();
        _spawnedVehicle = Instantiate(*carTemplate, {.pose = pose});
        // An online slot may have a car or a wall beside it.
        VehicleSetDown::Place(*_spawnedVehicle, pose);
        RegisterPlayer(*_spawnedVehicle);
        Vexo_CarControllerV4& controller = *_spawnedVehicle->vehicleController;
        controller.externalController = false;
        controller.canControl = true;
        controller.StartEngine(true);
        // Must come after `_spawnedVehicle` is set, because the traffic follows that car.
        StartTraffic();
    }
    ReportProgress(progress, 1.0f);
    co_return _spawnedVehicle;
}

// The spawn point must be set; the spawn checks it first. In a session it is only the base from
// which the local player's own pose is derived.
Pose GameManager::SpawnPose() const {
    const auto multiplayer = MultiplayerManager::Instance();
    return multiplayer && multiplayer->IsInSession() ? multiplayer->GetLocalSpawnPose(*vehicleSpawnPoint)
                                                     : vehicleSpawnPoint->GetPose();
}

void GameManager::StartTraffic() {
    // Goes by the intent, not by a running session, so there is no traffic even before a session
    // is joined. `_trafficInitialized` stays false, which turns `SetTrafficActive` and the
    // hand-over in `SwapControlledVehicle` into no-ops.
    if (const auto multiplayer = MultiplayerManager::Instance(); multiplayer && multiplayer->IsMultiplayerIntent()) {
        return;
    }
    if (!trafficComponent) {
        Log::Error("[GameManager] No traffic component assigned; driving without traffic.");
        return;
    }
    Transform& car = _spawnedVehicle->GetTransform();
    trafficComponent->Follow(car);
    // Without a usable camera the car's own transform takes its place.
    trafficComponent->Start(vexoCamera && vexoCamera->actualCamera ? vexoCamera->actualCamera->GetTransform() : car);
    _trafficInitialized = true;
}

void GameManager::SetTrafficActive(bool active) {
    if (!_trafficInitialized || !trafficComponent) {
        return;
    }
    // Switching back on restores the configured `carCount`. Switching off sets 0 and then clears
    // the area too, measured from `math::Zero` and not from the car.
    trafficComponent->SetDensity(active ? trafficComponent->carCount : 0);
    if (!active) {
        trafficComponent->ClearArea(math::Zero, TrafficClearRadius);
    }
}

// Changes only who is registered and followed: the previous car isn't destroyed, and the control
// flags that a spawn sets aren't touched.
void GameManager::SwapControlledVehicle(Ref<MainVehicleBehaviour> vehicle) {
    if (!vehicle || vehicle == _spawnedVehicle) {
        return;
    }
    _spawnedVehicle = vehicle;
    RegisterPlayer(*vehicle);
    if (_trafficInitialized && trafficComponent) {
        trafficComponent->Follow(vehicle->GetTransform());
    }
}

// Ignores a car that is no longer the current one: after a swap from A to B, clearing A leaves B
// in place. Once the current car is cleared, the next spawn request makes a new one.
void GameManager::ClearControlledVehicle(Ref<MainVehicleBehaviour> vehicle) {
    if (vehicle == _spawnedVehicle) {
        _spawnedVehicle = nullptr;
    }
}

void GameManager::OnDestroy() {
    // The overlays belong to the UI and not to this object, so they are closed by hand when the
    // scene goes. While the game is quitting they are left alone; the base class is called either
    // way.
    if (const auto ui = GameUIManager::Instance(); ui && !Engine::Current().IsQuitting()) {
        if (const auto milestone = ui->GetOverlayUI<MilestoneCompletedOverlay>()) {
            milestone->ForceClose();
        }
        if (const auto offer = ui->GetOverlayUI<ClaimGoldMultiplierWithAdsOverlay>()) {
            offer->Hide(true);
        }
        if (const auto distance = ui->GetOverlayUI<DriveDistanceMilestoneOverlay>()) {
            distance->Hide(true);
        }
    }
    SingletonComponent::OnDestroy();
}

} // namespace tolvane
