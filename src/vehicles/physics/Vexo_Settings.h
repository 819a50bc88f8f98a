#pragma once

#include "engine/core/EnumNames.h"
#include "engine/math/Curve.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

class Fields;
class Material;
struct MixerGroup;
class ObjectTemplate;
class SoundClip;

/// How the largest steer angle follows the speed.
enum class SteeringType { Curve, Simple, Constant };
TOLVANE_ENUM_NAMES(SteeringType, Curve, Simple, Constant)

/// How the centre of mass leans with the yaw rate.
enum class ZADAssisterTypes { Off, Slight, Medium, Opposite };
TOLVANE_ENUM_NAMES(ZADAssisterTypes, Off, Slight, Medium, Opposite)

/// What all cars share: the handling presets, the touch controls' switch, layers, effects and sounds.
struct Vexo_Settings {
    static constexpr std::string_view ResourcePath = "Vexo Assets/Vexo_Settings";

    /// A handling preset. Its ranges clamp a car's own values, for good: a later preset does not bring them back.
    struct BehaviorType {
        std::string behaviorName = "New Behavior";

        bool steeringHelper = true;
        bool tractionHelper = true;
        bool angularDragHelper = false;
        bool counterSteering = true;
        bool limitSteering = true;
        bool steeringSensitivity = true;
        bool ABS = false;
        bool ESP = false;
        bool TCS = false;
        bool applyExternalWheelFrictions = false; // switches the drift behaviour on
        bool applyRelativeTorque = false;         // steering also yaws the body

        SteeringType steeringType = SteeringType::Curve;
        Curve steeringCurve{{{0, 40}, {50, 20}, {100, 11}, {150, 6}, {200, 5}}}; // km/h to degrees
        ZADAssisterTypes zadAssister = ZADAssisterTypes::Off;

        float highSpeedSteerAngleMinimum = 20.0f; // degrees
        float highSpeedSteerAngleMaximum = 40.0f;
        float highSpeedSteerAngleAtspeedMinimum = 100.0f; // km/h
        float highSpeedSteerAngleAtspeedMaximum = 200.0f;
        float counterSteeringMinimum = 0.1f;
        float counterSteeringMaximum = 1.0f;
        float steeringSensitivityMinimum = 0.5f;
        float steeringSensitivityMaximum = 1.0f;
        float steerHelperAngularVelStrengthMinimum = 0.1f;
        float steerHelperAngularVelStrengthMaximum = 1.0f;
        float steerHelperLinearVelStrengthMinimum = 0.1f;
        float steerHelperLinearVelStrengthMaximum = 1.0f;
        float tractionHelperStrengthMinimum = 0.1f;
        float tractionHelperStrengthMaximum = 1.0f;
        float antiRollFrontHorizontalMinimum = 1000.0f;
        float antiRollRearHorizontalMinimum = 1000.0f;
        float gearShiftingDelayMaximum = 0.15f; // s
        float angularDrag = 0.1f;
        float angularDragHelperMinimum = 0.1f;
        float angularDragHelperMaximum = 1.0f;

        float forwardExtremumSlip = 0.4f;
        float forwardExtremumValue = 1.0f;
        float forwardAsymptoteSlip = 0.8f;
        float forwardAsymptoteValue = 0.5f;
        float sidewaysExtremumSlip = 0.2f;
        float sidewaysExtremumValue = 1.0f;
        float sidewaysAsymptoteSlip = 0.5f;
        float sidewaysAsymptoteValue = 0.75f;

        void Describe(Fields& field);
    };

    enum class Units { KMH, MPH };
    enum class UIType { UI, Alternative, None }; // the package's own dashboard kit; the game draws its own
    enum class MobileController { TouchScreen, Gyro, SteeringWheel, Joystick };
    using Clip = std::shared_ptr<SoundClip>;

    /// This run's own copy of the resource, so that writing to it never changes the asset. Null when there is none.
    static Vexo_Settings* Instance();
    static void ResetInstance();

    /// Null unless `overrideBehavior` is set and the index names a preset.
    const BehaviorType* selectedBehaviorType() const;
    /// The tuning; effects and sounds are the content's to set.
    void Describe(Fields& field);

    // Handling
    int behaviorSelectedIndex = 0;
    bool overrideBehavior = true;
    std::vector<BehaviorType> behaviorTypes;
    float maxAngularVelocity = 6.0f;    // rad/s
    bool useFixedWheelColliders = true; // a wheel weighs 1/25 of its car
    bool autoReset = true;              // a car on its side is righted

    // Applied by the scene manager
    bool overrideFPS = true;
    int maxFPS = 60;
    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f; // s
    bool lockAndUnlockCursor = true;
    bool useShortcuts = false; // keyboard shortcuts of the editing tools
    bool useTelemetry = false;
    std::shared_ptr<ObjectTemplate> VexoTelemetry;

    // Controls
    Units units = Units::KMH;
    UIType uiType = UIType::UI;
    MobileController mobileController = MobileController::TouchScreen;
    bool mobileControllerEnabled = false;
    float UIButtonSensitivity = 10.0f; // 1/s
    float UIButtonGravity = 10.0f;     // 1/s
    float gyroSensitivity = 2.0f;

    // Lamps
    bool useHeadLightsAsVertexLights = false;
    bool useBrakeLightsAsVertexLights = true;
    bool useReverseLightsAsVertexLights = true;
    bool useIndicatorLightsAsVertexLights = true;
    bool useOtherLightsAsVertexLights = true;
    std::optional<float> pipelineLensflare; // the size of the flare that a lamp without one is given

    // Layers
    bool setLayers = true;
    std::string VexoLayer = "Vexo_Vehicle";
    std::string WheelColliderLayer = "Vexo_WheelCollider";
    std::string DetachablePartLayer = "Vexo_DetachablePart";
    std::string PropLayer = "Vexo_Prop";

    // Effects; each template has a ParticleSystem on its root
    std::shared_ptr<ObjectTemplate> contactParticles;
    std::shared_ptr<ObjectTemplate> scratchParticles;
    std::shared_ptr<ObjectTemplate> wheelDeflateParticles;
    bool dontUseAnyParticleEffects = false;
    bool dontUseSkidmarks = false;
    std::shared_ptr<Material> defaultDecalMaterial;
    std::shared_ptr<Material> defaultNeonMaterial;

    // Sounds; any may be missing
    std::shared_ptr<MixerGroup> audioMixer;
    std::vector<Clip> gearShiftingClips;
    std::vector<Clip> crashClips;
    std::vector<Clip> blowoutClip;
    std::vector<Clip> exhaustFlameClips;
    Clip reversingClip;
    Clip windClip;
    Clip brakeClip;
    Clip wheelDeflateClip;
    Clip wheelInflateClip;
    Clip wheelFlatClip;
    Clip indicatorClip;
    Clip bumpClip;
    Clip NOSClip;
    Clip turboClip;
    float maxGearShiftingSoundVolume = 0.25f;
    float maxCrashSoundVolume = 1.0f;
    float maxWindSoundVolume = 0.1f; // at 300 km/h
    float maxBrakeSoundVolume = 0.1f;
};

} // namespace tolvane
