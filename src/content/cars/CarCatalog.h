#pragma once

#include "engine/core/EnumNames.h"
#include "vehicles/behaviours/VehicleID.h"

#include <span>
#include <string>

namespace tolvane {

class Fields;

enum class CarClass { Coupe, Muscle, OffRoader, GrandTourer, Supercar };
TOLVANE_ENUM_NAMES(CarClass, Coupe, Muscle, OffRoader, GrandTourer, Supercar)

/// The size of a car standing on level ground, in metres.
///
/// A car's frame has its origin on the ground, on the centre line, midway between the axles: +X right, +Y up,
/// +Z forward. The wheel centres are at (+-track / 2, wheelRadius, +-wheelbase / 2).
struct CarDimensions {
    float length = 0.0f;
    float width = 0.0f;  // without mirrors
    float height = 0.0f; // ground to roof
    float wheelbase = 0.0f;
    float frontOverhang = 0.0f; // front axle to nose
    float track = 0.0f;         // between the middles of an axle's tyres
    float wheelRadius = 0.0f;
    float wheelWidth = 0.0f;
    float groundClearance = 0.0f; // ground to sills

    float NoseZ() const { return wheelbase / 2.0f + frontOverhang; }
    float TailZ() const { return NoseZ() - length; }

    void Describe(Fields& field);
};

/// What both the art and the chassis of a car are built from.
struct CarSpec {
    VehicleID id = VehicleID::None;
    std::string displayName;
    CarClass carClass = CarClass::Coupe;
    CarDimensions dimensions;

    void Describe(Fields& field);
};

/// The cars of assets/cars/catalog.json.
namespace CarCatalog {

/// In garage order.
std::span<const CarSpec> All();

/// Throws `std::out_of_range` for an id that is not a car.
const CarSpec& Get(VehicleID id);

} // namespace CarCatalog

} // namespace tolvane
