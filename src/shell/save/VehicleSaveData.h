#pragma once

#include "garage/customization/VehicleCustomizationAspect.h"
#include "vehicles/behaviours/VehicleID.h"

#include <string>
#include <vector>

namespace tolvane {

class Fields;

/// All that is saved about one car, apart from its dents. A value: changing it changes nothing until it is passed to
/// `SaveManager::SetVehicle`.
struct VehicleSaveData {
    VehicleID id = VehicleID::None;
    bool owned = false;
    int watchAdCount = 0;      // rewarded ads watched towards unlocking the car
    float engineDamage = 0.0f; // 0 is undamaged, 1 is wrecked

    // See VehicleCustomizationAspect for what a selection means.
    int selectedBodyColor = 0;
    int selectedRim = 0;
    int selectedRimColor = 0;
    int selectedGlassColor = 0;
    int selectedNeonColor = 0;
    int selectedPlate = 0;
    int selectedBodyFinish = 0;
    int selectedDualColor = 0;
    int selectedLivery = 0;
    int selectedCaliperColor = 0;
    int selectedSmokeColor = 0;

    int upgradeLevel = 0;
    std::string plateText;      // blank is the default text
    std::string plateTextColor; // RRGGBB; empty is the default colour

    // What was bought, in the order of purchase. The stock look, 0, is never listed.
    std::vector<int> ownedBodyColors;
    std::vector<int> ownedRims;
    std::vector<int> ownedRimColors;
    std::vector<int> ownedGlassColors;
    std::vector<int> ownedNeonColors;
    std::vector<int> ownedPlates;
    std::vector<int> ownedDualColors;
    std::vector<int> ownedLiveries;
    std::vector<int> ownedCaliperColors;
    std::vector<int> ownedSmokeColors;

    /// Null for the plate's text and its colour.
    int* Selection(VehicleCustomizationAspect aspect);
    /// Null for those two, and for the finish.
    std::vector<int>* OwnedList(VehicleCustomizationAspect aspect);

    void Describe(Fields& field);
    bool operator==(const VehicleSaveData&) const = default;
};

/// The document under `SaveKeys::Vehicles`: one record for each car that was ever written, oldest first.
struct VehicleList {
    std::vector<VehicleSaveData> vehicles;

    void Describe(Fields& field);
};

} // namespace tolvane
