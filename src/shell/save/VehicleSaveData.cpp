/*
 * Ties each customization aspect of a car to the members that store it and lists the saved fields
 * by name. `Selection` and `OwnedList` look the aspect up in one shared table and return a pointer
 * into the record itself, or null where the table has nothing. The `Describe` methods pass each
 * member with its key to a `Fields` object.
 */
#include "shell/save/VehicleSaveData.h"

#include "engine/core/Json.h"

#include <algorithm>

namespace tolvane {
namespace {

using Aspect = VehicleCustomizationAspect;
using Car = VehicleSaveData;

struct AspectFields {
    Aspect aspect;
    int Car::* selection;
    std::vector<int> Car::* owned;
};

// Pointers to members, so one table serves every car: `Aspect::Rim` leads to `selectedRim` and
// `ownedRims` of whichever record is asked. `BodyFinish` has a selection but no list of purchases.
constexpr AspectFields Aspects[] = {
    {Aspect::BodyColor, &Car::selectedBodyColor, &Car::ownedBodyColors},
    {Aspect::Rim, &Car::selectedRim, &Car::ownedRims},
    {Aspect::RimColor, &Car::selectedRimColor, &Car::ownedRimColors},
    {Aspect::GlassColor, &Car::selectedGlassColor, &Car::ownedGlassColors},
    {Aspect::NeonColor, &Car::selectedNeonColor, &Car::ownedNeonColors},
    {Aspect::Plate, &Car::selectedPlate, &Car::ownedPlates},
    {Aspect::BodyFinish, &Car::selectedBodyFinish, nullptr},
    {Aspect::DualColor, &Car::selectedDualColor, &Car::ownedDualColors},
    {Aspect::Livery, &Car::selectedLivery, &Car::ownedLiveries},
    {Aspect::CaliperColor, &Car::selectedCaliperColor, &Car::ownedCaliperColors},
    {Aspect::SmokeColor, &Car::selectedSmokeColor, &Car::ownedSmokeColors},
};

const AspectFields* FieldsOf(Aspect aspect) {
    // A failed search gives the end of the array, which must become null before a caller follows
    // it.
    const auto* found = std::ranges::find(Aspects, aspect, &AspectFields::aspect);
    return found == std::end(Aspects) ? nullptr : found;
}

} // namespace

// The pointer leads into this record, so it is good only as long as the record stays where it is.
int* VehicleSaveData::Selection(Aspect aspect) {
    const AspectFields* fields = FieldsOf(aspect);
    return fields ? &(this->*fields->selection) : nullptr;
}

// Null has two causes here: the aspect has no row, or its row has no list.
std::vector<int>* VehicleSaveData::OwnedList(Aspect aspect) {
    const AspectFields* fields = FieldsOf(aspect);
    return fields && fields->owned ? &(this->*fields->owned) : nullptr;
}

// Written out by hand, unlike the defaulted `operator==`: a new member is compared at once but
// reaches `field` only when it gets a line here.
void VehicleSaveData::Describe(Fields& field) {
    field("id", id);
    field("owned", owned);
    field("watchAdCount", watchAdCount);
    field("engineDamage", engineDamage);
    field("selectedBodyColor", selectedBodyColor);
    field("selectedRim", selectedRim);
    field("selectedRimColor", selectedRimColor);
    field("selectedGlassColor", selectedGlassColor);
    field("selectedNeonColor", selectedNeonColor);
    field("selectedPlate", selectedPlate);
    field("selectedBodyFinish", selectedBodyFinish);
    field("selectedDualColor", selectedDualColor);
    field("selectedLivery", selectedLivery);
    field("selectedCaliperColor", selectedCaliperColor);
    field("selectedSmokeColor", selectedSmokeColor);
    field("upgradeLevel", upgradeLevel);
    field("plateText", plateText);
    field("plateTextColor", plateTextColor);
    field("ownedBodyColors", ownedBodyColors);
    field("ownedRims", ownedRims);
    field("ownedRimColors", ownedRimColors);
    field("ownedGlassColors", ownedGlassColors);
    field("ownedNeonColors", ownedNeonColors);
    field("ownedPlates", ownedPlates);
    field("ownedDualColors", ownedDualColors);
    field("ownedLiveries", ownedLiveries);
    field("ownedCaliperColors", ownedCaliperColors);
    field("ownedSmokeColors", ownedSmokeColors);
}

void VehicleList::Describe(Fields& field) {
    field("vehicles", vehicles);
}

} // namespace tolvane
