#include "shell/save/VehicleSaveData.h"

#include "shell/remoteconfig/RecordReader.h"

#include <nlohmann/json.hpp>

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
    const auto* found = std::ranges::find(Aspects, aspect, &AspectFields::aspect);
    return found == std::end(Aspects) ? nullptr : found;
}

/// The stored members, in their stored order.
void ForEachField(auto& car, const auto& visit) {
    visit("id", car.id);
    visit("owned", car.owned);
    visit("watchAdCount", car.watchAdCount);
    visit("engineDamage", car.engineDamage);
    visit("selectedBodyColor", car.selectedBodyColor);
    visit("selectedRim", car.selectedRim);
    visit("selectedRimColor", car.selectedRimColor);
    visit("selectedGlassColor", car.selectedGlassColor);
    visit("selectedNeonColor", car.selectedNeonColor);
    visit("selectedPlate", car.selectedPlate);
    visit("selectedBodyFinish", car.selectedBodyFinish);
    visit("selectedDualColor", car.selectedDualColor);
    visit("selectedLivery", car.selectedLivery);
    visit("selectedCaliperColor", car.selectedCaliperColor);
    visit("selectedSmokeColor", car.selectedSmokeColor);
    visit("upgradeLevel", car.upgradeLevel);
    visit("plateText", car.plateText);
    visit("plateTextColor", car.plateTextColor);
    visit("ownedBodyColors", car.ownedBodyColors);
    visit("ownedRims", car.ownedRims);
    visit("ownedRimColors", car.ownedRimColors);
    visit("ownedGlassColors", car.ownedGlassColors);
    visit("ownedNeonColors", car.ownedNeonColors);
    visit("ownedPlates", car.ownedPlates);
    visit("ownedDualColors", car.ownedDualColors);
    visit("ownedLiveries", car.ownedLiveries);
    visit("ownedCaliperColors", car.ownedCaliperColors);
    visit("ownedSmokeColors", car.ownedSmokeColors);
}

} // namespace

int* VehicleSaveData::Selection(Aspect aspect) {
    const AspectFields* fields = FieldsOf(aspect);
    return fields ? &(this->*fields->selection) : nullptr;
}

std::vector<int>* VehicleSaveData::OwnedList(Aspect aspect) {
    const AspectFields* fields = FieldsOf(aspect);
    return fields && fields->owned ? &(this->*fields->owned) : nullptr;
}

void VehicleSaveData::Read(const RecordReader& in) {
    ForEachField(*this, [&](const char* name, auto& field) { in.Field(name, field); });
}

void VehicleList::Read(const RecordReader& in) {
    in.Field("vehicles", vehicles);
}

std::string VehicleList::ToJson() const {
    auto records = nlohmann::ordered_json::array();
    for (const VehicleSaveData& car : vehicles) {
        nlohmann::ordered_json& record = records.emplace_back();
        ForEachField(car, [&](const char* name, const auto& field) { record[name] = field; });
    }
    return CompactJson({{"vehicles", std::move(records)}});
}

} // namespace tolvane
