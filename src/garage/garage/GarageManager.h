#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/singletons/SingletonComponent.h"
#include "garage/garage/VehicleGroundAligner.h"
#include "vehicles/behaviours/VehicleContainer.h"

#include <set>
#include <span>

namespace tolvane {

class MainVehicleBehaviour;

/// The garage's spine: it shows one car of the registry at a time on the turntable and steps through them with
/// wrap-around. The templates of a window of neighbours stay loaded, so that a step to a neighbour shows at once.
class GarageManager final : public SingletonComponent<GarageManager> {
public:
    /// The parent and pose of the car on show.
    Ref<Transform> spawnPoint;
    /// The templates of the cars from index - radius to index + radius stay loaded.
    int preloadRadius = 2;
    VehicleGroundingSettings groundingSettings;

    /// With the new current car, at each step and at the start, before that car is loaded.
    Event<VehicleID> DisplayedVehicleChanged;

    /// The first car stands in the garage, or there was none to show. Never goes back.
    bool IsReady() const { return _ready; }
    /// Ends at the first moment of readiness; at once after it.
    Task<> WaitUntilReadyAsync() const { return _readySource.GetTask(); }

    /// The spawned car; empty before the first. After a step it is still the previous car until the new one stands.
    Ref<MainVehicleBehaviour> CurrentVehicleBehaviour() const { return _currentBehaviour; }
    /// Changes at the step itself. None without a registry.
    VehicleID CurrentVehicleId() const;
    int Count() const { return static_cast<int>(Entries().size()); }

    void ShowNext() { Step(+1); }
    void ShowPrevious() { Step(-1); }

private:
    using Template = ResourceObject<MainVehicleBehaviour>;

    void OnStart() override;
    void OnDestroy() override;

    static std::shared_ptr<VehicleContainer> Container() { return VehicleContainer::Instance(); }
    static std::span<const VehicleEntry> Entries();

    int FindStartIndex() const;
    int IndexOf(VehicleID id) const;
    void RaiseChanged();
    void Step(int direction);
    Task<> DisplayCurrentAsync();
    /// The body of one display request: loads the current car when it must, and spawns it while still the latest.
    Task<> DisplayAsync(int requestId);
    void UpdateWindow();
    Task<> PreloadAsync(VehicleID id, Template resource);
    Task<> LoadAsync(VehicleID id, Template resource);
    void ScheduleUnloadUnused();
    Task<> UnloadUnusedAsync();
    void Spawn(const MainVehicleBehaviour& carTemplate, VehicleID id);
    const Template* CurrentResource() const;
    bool IsInWindow(VehicleID id) const;
    int Wrapped(int index) const;
    void MarkReady();

    TaskSource<> _readySource;
    bool _ready = false;
    int _index = -1;
    int _requestId = 0;
    Ref<SceneObject> _currentInstance;
    Ref<MainVehicleBehaviour> _currentBehaviour;
    VehicleID _spawnedId = VehicleID::None;
    std::set<VehicleID> _loading;
    std::set<int> _keepIndices;
    bool _unloadScheduled = false;
};

} // namespace tolvane
