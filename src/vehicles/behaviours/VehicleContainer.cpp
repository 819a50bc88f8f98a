/*
 * Looks up cars by id in the settings list and gives out their entry, template or display name.
 * All lookups go through `FindEntry`, which stays silent; `GetVehicle` adds the error for an
 * unlisted id, and the template methods build on it. The returned pointers point into the list
 * itself, so they hold only while `vehicles` isn't changed.
 */
#include "vehicles/behaviours/VehicleContainer.h"

#include "engine/core/Strings.h"

#include <algorithm>

namespace tolvane {

const VehicleEntry* VehicleContainer::GetVehicle(VehicleID id) const {
    const VehicleEntry* entry = FindEntry(id);
    if (!entry) {
        Log::Error("[VehicleContainer] No vehicle registered for {}.", ToString(id));
    }
    return entry;
}

const ResourceObject<MainVehicleBehaviour>* VehicleContainer::GetTemplate(VehicleID id) const {
    const VehicleEntry* entry = GetVehicle(id);
    return entry ? &entry->MainBehaviour : nullptr;
}

// An unlisted id and an entry without a valid template both give a finished task with null, so
// callers can await the result without checking first but must test it.
Task<Ref<MainVehicleBehaviour>> VehicleContainer::LoadTemplateAsync(VehicleID id) const {
    const ResourceObject<MainVehicleBehaviour>* reference = GetTemplate(id);
    // An entry without a template is no car, not a failed load.
    return reference && reference->IsValid() ? reference->LoadAsync()
                                             : Task<Ref<MainVehicleBehaviour>>::FromResult(nullptr);
}

std::string VehicleContainer::GetDisplayName(VehicleID id) const {
    if (id == VehicleID::None) {
        return "-";
    }
    // Uses the silent lookup, so that an unlisted id logs just the one error below. A name of
    // nothing but whitespace counts as missing.
    if (const VehicleEntry* entry = FindEntry(id); entry && !strings::IsBlank(entry->DisplayName)) {
        return entry->DisplayName;
    }
    Log::Error("[VehicleContainer] No DisplayName for {}. Set one on the entry - "
               "the enum name is the real car name and must not be shown.",
               ToString(id));
    return "-";
}

// A linear scan from the front, which is why the first of two entries with the same id wins.
const VehicleEntry* VehicleContainer::FindEntry(VehicleID id) const {
    const auto found = std::ranges::find(vehicles, id, &VehicleEntry::ID);
    return found != vehicles.end() ? &*found : nullptr;
}

} // namespace tolvane
