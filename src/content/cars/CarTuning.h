#pragma once

#include "vehicles/behaviours/VehicleID.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

/// What sets one car's driving apart, from assets/cars/tuning.json. `CarChassis` works the rest out of it.
struct CarTuning {
    /// Throws for an id that is not a car.
    static CarTuning Of(VehicleID id);

    float mass = 1500.0f;             // kg
    float centerOfMassHeight = 0.45f; // m above the ground
    float centerOfMassForward = 0.0f; // m ahead of the middle between the axles
    float downForce = 15.0f;          // N per km/h

    float torque = 300.0f; // N m
    float torqueRPM = 5000.0f;
    float maxRPM = 7000.0f;
    bool turbo = false;

    WheelType drive = WheelType::RWD;
    float topSpeed = 200.0f; // km/h at maxRPM in the last gear; the final ratio follows from it
    std::vector<float> ratios;
    float shiftDelay = 0.25f; // s; above 0.15, or upgrades cannot shorten it

    float brakeTorque = 2000.0f; // N m on each front wheel
    float frontGrip = 1.0f;      // on top of the ground's; more at the rear keeps the car stable
    float rearGrip = 1.1f;

    float springFrequency = 1.8f;    // Hz
    float suspensionDistance = 0.2f; // m
    float antiRoll = 3000.0f;        // N at the front for a whole travel's difference

    void Describe(Fields& field);
};

} // namespace tolvane
