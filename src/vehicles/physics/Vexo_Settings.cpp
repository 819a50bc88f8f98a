/*
 * Holds the run's single copy of the settings, loaded at the first request and kept until it is
 * reset. The chosen preset is looked up inside that copy, so its address lives no longer than the
 * copy does. The two Describe methods pair each tunable member with a text name for a Fields
 * object.
 */
#include "vehicles/physics/Vexo_Settings.h"

#include "engine/core/Json.h"
#include "engine/scene/Resources.h"

namespace tolvane {

namespace {

// Empty means not loaded yet, reset, or not found.
GameStatic<std::optional<Vexo_Settings>> instance;

} // namespace

Vexo_Settings* Vexo_Settings::Instance() {
    // A failed load leaves the slot empty, so the next call tries again.
    if (!*instance) {
        if (const auto asset = Resources::Load<Vexo_Settings>(ResourcePath)) {
            // The presets and numbers are copied, but a copied shared pointer still refers to the
            // same clip, material or template as the asset's.
            instance = *asset;
        }
    }
    // The first star reaches the optional, the second the settings inside it.
    return *instance ? &**instance : nullptr;
}

void Vexo_Settings::ResetInstance() {
    // This destroys the copy: changes made during the run are lost, and pointers from Instance()
    // or selectedBehaviorType() must not be used afterwards. The next Instance() loads afresh.
    instance->reset();
}

const Vexo_Settings::BehaviorType* Vexo_Settings::selectedBehaviorType() const {
    // With three presets, 0 to 2 are valid, while -1 and 3 give null. `std::ssize` is signed, so
    // the comparison with an int stays signed too.
    const bool selected =
        overrideBehavior && behaviorSelectedIndex >= 0 && behaviorSelectedIndex < std::ssize(behaviorTypes);
    // The pointer leads into the vector, so adding or removing presets can invalidate it.
    return selected ? &behaviorTypes[static_cast<std::size_t>(behaviorSelectedIndex)] : nullptr;
}

// A new setting has to be added here by hand. The shared pointers and clip lists are left out,
// among them `VexoTelemetry`, while the volume limits are included.
void Vexo_Settings::Describe(Fields& field) {
    field("behaviorSelectedIndex", behaviorSelectedIndex);
    field("overrideBehavior", overrideBehavior);
    field("behaviorTypes", behaviorTypes);
    field("maxAngularVelocity", maxAngularVelocity);
    field("useFixedWheelColliders", useFixedWheelColliders);
    field("autoReset", autoReset);
    field("overrideFPS", overrideFPS);
    field("maxFPS", maxFPS);
    field("overrideFixedTimeStep", overrideFixedTimeStep);
    field("fixedTimeStep", fixedTimeStep);
    field("lockAndUnlockCursor", lockAndUnlockCursor);
    field("useShortcuts", useShortcuts);
    field("useTelemetry", useTelemetry);
    field("units", units);
    field("uiType", uiType);
    field("mobileController", mobileController);
    field("mobileControllerEnabled", mobileControllerEnabled);
    field("UIButtonSensitivity", UIButtonSensitivity);
    field("UIButtonGravity", UIButtonGravity);
    field("gyroSensitivity", gyroSensitivity);
    field("useHeadLightsAsVertexLights", useHeadLightsAsVertexLights);
    field("useBrakeLightsAsVertexLights", useBrakeLightsAsVertexLights);
    field("useReverseLightsAsVertexLights", useReverseLightsAsVertexLights);
    field("useIndicatorLightsAsVertexLights", useIndicatorLightsAsVertexLights);
    field("useOtherLightsAsVertexLights", useOtherLightsAsVertexLights);
    // Optional, so unset stays distinct from a size of 0.
    field("pipelineLensflare", pipelineLensflare);
    field("setLayers", setLayers);
    field("VexoLayer", VexoLayer);
    field("WheelColliderLayer", WheelColliderLayer);
    field("DetachablePartLayer", DetachablePartLayer);
    // An empty name here makes props keep the layer they have.
    field("PropLayer", PropLayer);
    field("dontUseAnyParticleEffects", dontUseAnyParticleEffects);
    field("dontUseSkidmarks", dontUseSkidmarks);
    field("maxGearShiftingSoundVolume", maxGearShiftingSoundVolume);
    field("maxCrashSoundVolume", maxCrashSoundVolume);
    field("maxWindSoundVolume", maxWindSoundVolume);
    field("maxBrakeSoundVolume", maxBrakeSoundVolume);
}

// Covers every member of a preset, so a new one belongs here too.
void Vexo_Settings::BehaviorType::Describe(Fields& field) {
    field("behaviorName", behaviorName);
    field("steeringHelper", steeringHelper);
    field("tractionHelper", tractionHelper);
    field("angularDragHelper", angularDragHelper);
    field("counterSteering", counterSteering);
    field("limitSteering", limitSteering);
    // This is the switch; the range that goes with it is in the Minimum and Maximum fields further
    // down.
    field("steeringSensitivity", steeringSensitivity);
    field("ABS", ABS);
    field("ESP", ESP);
    field("TCS", TCS);
    field("applyExternalWheelFrictions", applyExternalWheelFrictions);
    field("applyRelativeTorque", applyRelativeTorque);
    field("steeringType", steeringType);
    field("steeringCurve", steeringCurve);
    field("zadAssister", zadAssister);
    // These pairs are limits, not values to set: with the default 20 to 40 degrees, a car's own 50
    // becomes 40 and its 30 stays.
    field("highSpeedSteerAngleMinimum", highSpeedSteerAngleMinimum);
    field("highSpeedSteerAngleMaximum", highSpeedSteerAngleMaximum);
    field("highSpeedSteerAngleAtspeedMinimum", highSpeedSteerAngleAtspeedMinimum);
    field("highSpeedSteerAngleAtspeedMaximum", highSpeedSteerAngleAtspeedMaximum);
    field("counterSteeringMinimum", counterSteeringMinimum);
    field("counterSteeringMaximum", counterSteeringMaximum);
    field("steeringSensitivityMinimum", steeringSensitivityMinimum);
    field("steeringSensitivityMaximum", steeringSensitivityMaximum);
    field("steerHelperAngularVelStrengthMinimum", steerHelperAngularVelStrengthMinimum);
    field("steerHelperAngularVelStrengthMaximum", steerHelperAngularVelStrengthMaximum);
    field("steerHelperLinearVelStrengthMinimum", steerHelperLinearVelStrengthMinimum);
    field("steerHelperLinearVelStrengthMaximum", steerHelperLinearVelStrengthMaximum);
    field("tractionHelperStrengthMinimum", tractionHelperStrengthMinimum);
    field("tractionHelperStrengthMaximum", tractionHelperStrengthMaximum);
    // The anti-roll values are bounded only from below and the shifting delay only from above: by
    // default 0.3 s becomes 0.15 s, while 0.1 s stays.
    field("antiRollFrontHorizontalMinimum", antiRollFrontHorizontalMinimum);
    field("antiRollRearHorizontalMinimum", antiRollRearHorizontalMinimum);
    field("gearShiftingDelayMaximum", gearShiftingDelayMaximum);
    field("angularDrag", angularDrag);
    field("angularDragHelperMinimum", angularDragHelperMinimum);
    field("angularDragHelperMaximum", angularDragHelperMaximum);
    // Each direction has a peak of grip and the level it falls to as slip grows: by default
    // forward grip is 1 at slip 0.4 and 0.5 at slip 0.8.
    field("forwardExtremumSlip", forwardExtremumSlip);
    field("forwardExtremumValue", forwardExtremumValue);
    field("forwardAsymptoteSlip", forwardAsymptoteSlip);
    field("forwardAsymptoteValue", forwardAsymptoteValue);
    field("sidewaysExtremumSlip", sidewaysExtremumSlip);
    field("sidewaysExtremumValue", sidewaysExtremumValue);
    field("sidewaysAsymptoteSlip", sidewaysAsymptoteSlip);
    field("sidewaysAsymptoteValue", sidewaysAsymptoteValue);
}

} // namespace tolvane
