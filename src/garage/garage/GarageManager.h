#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"
#include "vehicles/behaviours/VehicleID.h"

namespace tolvane {

/// The showroom's owner: it puts the selected car on show.
class GarageManager final : public SingletonComponent<GarageManager> {
public:
    Ref<Transform> spawnPoint;

    VehicleID DisplayedVehicleId() const { return _displayedId; }
    /// Ends once the first car shows, or there is none to show.
    Task<> WaitUntilReadyAsync() const { return _ready.GetTask(); }

private:
    void OnStart() override;
    Task<> ShowVehicleAsync(VehicleID id);

    VehicleID _displayedId = VehicleID::None;
    TaskSource<> _ready;
};

} // namespace tolvane
