/*
 * Keeps one car on show and the templates around it loaded, through asynchronous loads that can
 * overtake each other. The start and each step set the index, announce it and start a display
 * request, which moves the window of loaded templates, waits for its own and spawns the car. Code
 * that resumes after a load checks the lifetime token, the request number or the window again,
 * because the index may have moved meanwhile. _loading keeps a template from being loaded twice at
 * once.
 */
#include "garage/garage/GarageManager.h"

#include "engine/async/Wait.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "shell/save/SaveManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

VehicleID GarageManager::CurrentVehicleId() const {
    const auto entries = Entries();
    return _index >= 0 && _index < static_cast<int>(entries.size()) ? entries[_index].ID : VehicleID::None;
}

std::span<const VehicleEntry> GarageManager::Entries() {
    const auto container = Container();
    return container ? container->Vehicles() : std::span<const VehicleEntry>();
}

void GarageManager::OnStart() {
    SingletonComponent::OnStart();
    if (Count() == 0) {
        Log::Error("[GarageManager] No vehicles registered in the VehicleContainer.");
        // Readiness is declared here too, or whoever awaits WaitUntilReadyAsync would wait for a
        // car that never comes.
        MarkReady();
        return;
    }
    _index = FindStartIndex();
    RaiseChanged();
    DisplayCurrentAsync().Forget();
}

void GarageManager::OnDestroy() {
    if (_currentInstance) {
        _currentInstance->Destroy();
    }
    _currentInstance = {};
    _currentBehaviour = {};
    // A spinner of an unfinished load must not outlive the garage.
    RuntimeUI::HideLoading();
    SingletonComponent::OnDestroy();
}

// Prefers the selected vehicle, then the first owned one, then the first of the registry. OnStart
// has ruled out an empty registry, so 0 is a valid index.
int GarageManager::FindStartIndex() const {
    if (const int selected = IndexOf(SaveManager::SelectedVehicle()); selected >= 0) {
        return selected;
    }
    const auto entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (SaveManager::IsOwned(entries[i].ID)) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int GarageManager::IndexOf(VehicleID id) const {
    const auto entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].ID == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GarageManager::RaiseChanged() {
    if (DisplayedVehicleChanged.HasListeners()) {
        DisplayedVehicleChanged.Invoke(CurrentVehicleId());
    }
}

void GarageManager::Step(int direction) {
    const int count = Count();
    if (count == 0) {
        return;
    }
    // The inner remainder can be negative, so the count is added before the second. From 0 with -1
    // and 5 cars: -1 % 5 is -1, plus 5 is 4, the last car.
    _index = ((_index + direction) % count + count) % count;
    RaiseChanged();
    DisplayCurrentAsync().Forget();
}

int GarageManager::Wrapped(int index) const {
    const int count = Count();
    return (index % count + count) % count;
}

// Each request takes a new number, which outdates those still waiting. An exception is held until
// the spinner and readiness are settled and then rethrown; an outdated request leaves both to its
// successor.
Task<> GarageManager::DisplayCurrentAsync() {
    const int requestId = ++_requestId;
    const CancellationToken alive = Lifetime();
    std::exception_ptr error;
    try {
        co_await DisplayAsync(requestId);
    } catch (...) {
        error = std::current_exception();
    }
    // Whatever became of it, the latest request ends the spinner and the wait for the garage.
    if (!alive.IsCancelled() && _requestId == requestId) {
        RuntimeUI::HideLoading();
        MarkReady();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

Task<> GarageManager::DisplayAsync(int requestId) {
    const VehicleID id = CurrentVehicleId();
    if (id == VehicleID::None) {
        co_return;
    }
    UpdateWindow();
    const Template* const current = CurrentResource();
    if (!current || !current->IsValid()) {
        Log::Error("[GarageManager] No valid template assigned for {}.", ToString(id));
        co_return;
    }
    // Copied so that nothing after the wait depends on a pointer into the registry.
    const Template resource = *current;
    if (!resource.IsLoaded()) {
        if (_ready) {
            RuntimeUI::ShowLoading();
        }
        co_await LoadAsync(id, resource);
        if (Lifetime().IsCancelled()) {
            co_return;
        }
        // Another step came during the load. The template stays if the new window still holds it
        // and is released if not, since UpdateWindow unloads only what has finished loading.
        if (_requestId != requestId) {
            if (!IsInWindow(id)) {
                resource.Unload();
                ScheduleUnloadUnused();
            }
            co_return;
        }
    }
    if (const Ref<MainVehicleBehaviour> loaded = resource.Asset()) {
        Spawn(*loaded, id);
    } else {
        Log::Error("[GarageManager] Failed to load template for {}.", ToString(id));
    }
}

void GarageManager::UpdateWindow() {
    const int count = Count();
    if (count == 0) {
        return;
    }
    const auto entries = Entries();
    _keepIndices.clear();
    std::vector<int> order;
    for (int i = -preloadRadius; i <= preloadRadius; ++i) {
        const int index = Wrapped(_index + i);
        // With few cars the window meets itself, and the set drops the repeats. Three cars, radius
        // 2, index 0: the offsets -2 to 2 give 1, 2, 0, 1, 2, so the order is 1, 2, 0.
        if (_keepIndices.insert(index).second) {
            order.push_back(index);
        }
    }
    for (const int index : order) {
        const VehicleEntry& entry = entries[index];
        const Template& resource = entry.MainBehaviour;
        if (resource.IsValid() && !resource.IsLoaded() && !_loading.contains(entry.ID)) {
            PreloadAsync(entry.ID, resource).Forget();
        }
    }
    bool released = false;
    for (int index = 0; index < count; ++index) {
        const Template& resource = entries[index].MainBehaviour;
        if (!_keepIndices.contains(index) && resource.IsLoaded()) {
            resource.Unload();
            released = true;
        }
    }
    if (released) {
        ScheduleUnloadUnused();
    }
}

Task<> GarageManager::PreloadAsync(VehicleID id, Template resource) {
    co_await LoadAsync(id, resource);
    if (!Lifetime().IsCancelled() && !IsInWindow(id)) {
        resource.Unload();
        ScheduleUnloadUnused();
    }
}

// A second caller for the same vehicle waits until the first one's load ends, well or badly. It is
// not told of a failure, so it must look at the template itself, as DisplayAsync does through
// Asset().
Task<> GarageManager::LoadAsync(VehicleID id, Template resource) {
    if (resource.IsLoaded()) {
        co_return;
    }
    if (_loading.contains(id)) {
        co_await WaitUntil([this, id, resource] { return resource.IsLoaded() || !_loading.contains(id); });
        co_return;
    }
    _loading.insert(id);
    std::exception_ptr error;
    try {
        co_await resource.LoadAsync();
    } catch (...) {
        error = std::current_exception();
    }
    // Erased on failure as well, otherwise the waiters would never end and the vehicle could not
    // be loaded again.
    _loading.erase(id);
    if (error) {
        std::rethrow_exception(error);
    }
}

bool GarageManager::IsInWindow(VehicleID id) const {
    const int count = Count();
    if (count == 0) {
        return false;
    }
    const auto entries = Entries();
    for (int i = -preloadRadius; i <= preloadRadius; ++i) {
        if (entries[Wrapped(_index + i)].ID == id) {
            return true;
        }
    }
    return false;
}

// Several releases before the next frame share a single pass. The flag is cleared just before that
// pass, so a later release can schedule another.
void GarageManager::ScheduleUnloadUnused() {
    if (!_unloadScheduled) {
        _unloadScheduled = true;
        UnloadUnusedAsync().Forget();
    }
}

Task<> GarageManager::UnloadUnusedAsync() {
    co_await NextFrame();
    _unloadScheduled = false;
    Resources::UnloadUnused();
}

const GarageManager::Template* GarageManager::CurrentResource() const {
    const auto entries = Entries();
    return _index >= 0 && _index < static_cast<int>(entries.size()) ? &entries[_index].MainBehaviour : nullptr;
}

void GarageManager::Spawn(const MainVehicleBehaviour& carTemplate, VehicleID id) {
    if (!spawnPoint) {
        Log::Error("[GarageManager] No spawn point assigned.");
        return;
    }
    // Stepping away and back before another car has spawned ends here, with the right car already
    // standing.
    if (id == _spawnedId && _currentInstance) {
        return;
    }
    if (_currentInstance) {
        _currentInstance->SetActive(false);
        _currentInstance->Destroy();
        _currentInstance = {};
        _currentBehaviour = {};
    }
    MainVehicleBehaviour& car = Instantiate(carTemplate, {.parent = &spawnPoint->Object()});
    _currentInstance = car.Object();
    _currentBehaviour = car;
    _spawnedId = id;

    Transform& root = car.GetTransform();
    root.SetLocalPose({});
    root.SetLocalScale(Vec3(1.0f));
    // A car on show takes no input: the keys that browse and the drag that orbits must not drive it off.
    if (car.vehicleController) {
        car.vehicleController->canControl = false;
        car.vehicleController->KillEngine();
    }
    // Aligned only after pose and scale are reset; the body is teleported afterwards, since it
    // takes the pose that the transform has once aligned.
    VehicleGroundAligner::Align(&root, car.vehicleController.Get(), &groundingSettings);
    if (car.rigidbody) {
        car.rigidbody->Teleport(root.GetPose());
    }
    Physics::SyncTransforms();
}

void GarageManager::MarkReady() {
    if (!_ready) {
        _ready = true;
        _readySource.Complete();
    }
}

} // namespace tolvane
