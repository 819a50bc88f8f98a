/*
 * Parses the tuning table once into a map keyed by car name and hands out copies from it; Describe
 * ties each JSON key to the member it fills.
 */
#include "content/cars/CarTuning.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"

namespace tolvane {

CarTuning CarTuning::Of(VehicleID id) {
    // Read and parsed on the first call, then kept; at() throws std::out_of_range where the table
    // lacks the car's name.
    static const auto All = FromJson<std::map<std::string, CarTuning>>(Assets::Text("cars/tuning.json"));
    return All.at(ToString(id));
}

void CarTuning::Describe(Fields& field) {
    field("mass", mass);
    field("centerOfMassHeight", centerOfMassHeight);
    field("centerOfMassForward", centerOfMassForward);
    field("downForce", downForce);
    field("torque", torque);
    field("torqueRPM", torqueRPM);
    field("maxRPM", maxRPM);
    field("turbo", turbo);
    field("drive", drive);
    field("topSpeed", topSpeed);
    field("ratios", ratios);
    field("shiftDelay", shiftDelay);
    field("brakeTorque", brakeTorque);
    field("frontGrip", frontGrip);
    field("rearGrip", rearGrip);
    field("springFrequency", springFrequency);
    field("suspensionDistance", suspensionDistance);
    field("antiRoll", antiRoll);
}

} // namespace tolvane
