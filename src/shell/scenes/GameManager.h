#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"
#include "shell/loading/RangedProgress.h"

namespace tolvane {

class MainVehicleBehaviour;
class Traffic;
class Vexo_Camera;

/// Owns the city scene: it spawns the player's car, knows which car the player controls, and switches the traffic.
class GameManager final : public SingletonComponent<GameManager> {
public:
    static constexpr float TrafficClearRadius = 10'000'000.0f; // m

    Ref<Transform> vehicleSpawnPoint;
    Ref<Vexo_Camera> vexoCamera;
    Ref<Traffic> trafficComponent; // without it the streets stay empty

    Ref<Transform> VehicleSpawnPoint() const { return vehicleSpawnPoint; }
    Ref<Vexo_Camera> VexoCamera() const { return vexoCamera; }
    /// The car that the player controls now; empty before the spawn and after `ClearControlledVehicle`.
    Ref<MainVehicleBehaviour> SpawnedVehicle() const { return _spawnedVehicle; }

    /// Sets the selected car down with its engine running and, outside online play, starts the traffic. A second call
    /// answers the same car. A failure is logged and answers none.
    Task<Ref<MainVehicleBehaviour>> SpawnCurrentVehicleAsync(ProgressSink progress = {}, CancellationToken token = {});

    /// Off takes every traffic car away at once. Does nothing when the spawn started no traffic.
    void SetTrafficActive(bool active);
    /// Camera and traffic follow that car from now on. Its engine and its controls are left alone.
    void SwapControlledVehicle(Ref<MainVehicleBehaviour> vehicle);
    /// Only if it is the controlled one.
    void ClearControlledVehicle(Ref<MainVehicleBehaviour> vehicle);

private:
    void OnDestroy() override;
    Pose SpawnPose() const;
    void StartTraffic();

    Ref<MainVehicleBehaviour> _spawnedVehicle;
    bool _trafficInitialized = false;
};

} // namespace tolvane
