#pragma once

#include <string_view>

namespace tolvane {

/// What the body and the wheels of a car start with when it is set up.
struct Vexo_InitialSettings {
    static constexpr std::string_view ResourcePath = "Vexo Assets/Vexo_InitialSettings";

    /// Null when there is no such resource.
    static const Vexo_InitialSettings* Instance();

    float forwardExtremumSlip = 0.375f;
    float forwardExtremumValue = 1.0f;
    float forwardAsymptoteSlip = 0.8f;
    float forwardAsymptoteValue = 0.5f;
    float forwardStiffness = 1.25f;
    float sidewaysExtremumSlip = 0.275f;
    float sidewaysExtremumValue = 1.0f;
    float sidewaysAsymptoteSlip = 0.5f;
    float sidewaysAsymptoteValue = 0.75f;
    float sidewaysStiffness = 1.25f;

    float suspensionSpring = 45000.0f; // N/m
    float suspensionDamping = 2500.0f; // N s/m
    float suspensionDistance = 0.2f;   // m
    float forceAppPoint = 0.1f;        // m above the ground

    float mass = 1500.0f; // kg
    float drag = 0.01f;
    float angularDrag = 0.5f;
    bool interpolation = true;
};

} // namespace tolvane
