#pragma once

#include "foundation/resources/ResourceObject.h"
#include "foundation/singletons/SingletonSettingsAsset.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

#include <span>

namespace tolvane {

struct VehicleEntry {
    VehicleID ID = VehicleID::None;
    std::string DisplayName;
    ResourceObject<MainVehicleBehaviour> MainBehaviour; // the car's template
};

/// The list of all cars. Where an id has two entries, the first counts.
class VehicleContainer final : public SingletonSettingsAsset<VehicleContainer> {
public:
    std::vector<VehicleEntry> vehicles;

    /// In garage order; the first is the car of last resort.
    std::span<const VehicleEntry> Vehicles() const { return vehicles; }
    bool Contains(VehicleID id) const { return FindEntry(id) != nullptr; }

    // These three log an error and give null for an id that is not listed.

    const VehicleEntry* GetVehicle(VehicleID id) const;
    const ResourceObject<MainVehicleBehaviour>* GetTemplate(VehicleID id) const;
    Task<Ref<MainVehicleBehaviour>> LoadTemplateAsync(VehicleID id) const;

    /// "-" for no car, and with an error for a car without a name.
    std::string GetDisplayName(VehicleID id) const;

private:
    const VehicleEntry* FindEntry(VehicleID id) const;
};

} // namespace tolvane
