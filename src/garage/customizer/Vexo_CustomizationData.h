#pragma once

#include "engine/core/Json.h"
#include "engine/math/Color.h"

namespace tolvane {

/// A car's suspension, cambers and light colours as the package customizer keeps them. The fields marked "stored only"
/// are kept and written with the rest, but nothing captures or applies them.
struct Vexo_CustomizationData {
    bool initialized = false;             // holds values taken from a car or set by the player
    float suspensionDistanceFront = 0.2f; // m
    float suspensionDistanceRear = 0.2f;  // m
    float suspensionSpringForceFront = 55000.0f;
    float suspensionSpringForceRear = 55000.0f;
    float suspensionDamperFront = 3500.0f;
    float suspensionDamperRear = 3500.0f;
    float suspensionTargetFront = 0.5f; // 0..1, as the physics wheel's target position
    float suspensionTargetRear = 0.5f;
    float cambersFront = 0.0f;          // degrees
    float cambersRear = 0.0f;           // degrees
    float gearShiftingThreshold = 0.8f; // stored only
    float clutchThreshold = 0.1f;       // stored only
    bool counterSteering = true;        // stored only
    bool steeringLimiter = true;        // stored only
    bool ABS = false;                   // stored only
    bool ESP = false;                   // stored only
    bool TCS = false;                   // stored only
    bool SH = false;                    // stored only
    bool NOS = false;                   // stored only
    bool revLimiter = false;            // stored only
    bool automaticTransmission = false; // stored only
    Color headlightColor = Color::White;
    Color wheelSmokeColor = Color::White;

    void Describe(Fields& field) {
        field("initialized", initialized);
        field("suspensionDistanceFront", suspensionDistanceFront);
        field("suspensionDistanceRear", suspensionDistanceRear);
        field("suspensionSpringForceFront", suspensionSpringForceFront);
        field("suspensionSpringForceRear", suspensionSpringForceRear);
        field("suspensionDamperFront", suspensionDamperFront);
        field("suspensionDamperRear", suspensionDamperRear);
        field("suspensionTargetFront", suspensionTargetFront);
        field("suspensionTargetRear", suspensionTargetRear);
        field("cambersFront", cambersFront);
        field("cambersRear", cambersRear);
        field("gearShiftingThreshold", gearShiftingThreshold);
        field("clutchThreshold", clutchThreshold);
        field("counterSteering", counterSteering);
        field("steeringLimiter", steeringLimiter);
        field("ABS", ABS);
        field("ESP", ESP);
        field("TCS", TCS);
        field("SH", SH);
        field("NOS", NOS);
        field("revLimiter", revLimiter);
        field("automaticTransmission", automaticTransmission);
        field("headlightColor", headlightColor);
        field("wheelSmokeColor", wheelSmokeColor);
    }
};

} // namespace tolvane
