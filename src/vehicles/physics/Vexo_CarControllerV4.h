#pragma once

#include "engine/async/Task.h"
#include "engine/core/Transient.h"
#include "engine/math/Pose.h"
#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_Damage.h"
#include "vehicles/physics/Vexo_Inputs.h"

#include <functional>

namespace tolvane {

class ParticleSystem;
class RigidBody;
class Vexo_Customizer;
class Vexo_Light;
class Vexo_TruckTrailer;
class Vexo_WheelCollider;

enum class WheelType { FWD, RWD, AWD, BIASED };
TOLVANE_ENUM_NAMES(WheelType, FWD, RWD, AWD, BIASED)

enum class IndicatorsOn { Off, Right, Left, All };

/// Makes an object a drivable car. It needs a `RigidBody` beside it, its four main wheels, and `ZAD`.
///
/// Each frame it shapes the driver's inputs; each physics step it runs engine, gearbox, wheels and assists. A car is
/// *driven* (`canControl`), *locked* with its handbrake on (not `canControl`), or *external*: whoever set
/// `externalController` writes the shaped inputs.
///
/// Speeds are km/h, torques N m, angles degrees and times seconds.
class Vexo_CarControllerV4 final : public Vexo_Core {
public:
    enum class SteeringWheelRotateAround { XAxis, YAxis, ZAxis };
    enum class AudioType { OneSource, TwoSource, ThreeSource, Off };

    struct Gear {
        float maxRatio = 0.0f;
        int maxSpeed = 0;
        int targetSpeedForNextGear = 0;

        void SetGear(float ratio, int speed, int targetSpeed) { *this = {ratio, speed, targetSpeed}; }
    };

    // Who drives

    bool canControl = true;
    bool externalController = false;
    bool overrideInputs = false;                    // keeps `inputs` instead of taking the input manager's
    bool overrideBehavior = false;                  // ignores the handling presets
    Transient<std::shared_ptr<Vexo_Inputs>> inputs; // never null once the car is created

    // The shaped inputs, which the physics uses

    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float counterSteerInput = 0.0f;
    float clutchInput = 0.0f; // 0 engaged
    float handbrakeInput = 0.0f;
    float boostInput = 0.0f;
    float fuelInput = 0.0f; // 1 while the engine is fed
    /// The most throttle that the engine takes now, 0..1, for whatever wears it. Each physics step holds the throttle
    /// under it; in the frames between, `throttleInput` is the driver's again, so they read `EngineThrottle()`.
    float throttleCap = 1.0f;

    // Motion

    float speed = 0.0f;
    int direction = 1; // 1 forward, -1 reverse, 0 neutral
    bool isGrounded = false;
    bool canGoReverseNow = false;
    float launched = 0.0f;  // 0..1; rises with the throttle
    float resetTime = 0.0f; // spent lying on its side
    /// Puts the car down upright, turned as the pose given, once it has lain on its side long enough: whoever owns the
    /// car finds it clear ground there. Left empty, the car is lifted 3 m where it lay, which a deck or a wall over it
    /// can catch.
    Transient<std::function<void(const Pose&)>> setDownUpright;

    // Wheels

    Ref<Transform> FrontLeftWheelTransform;
    Ref<Transform> FrontRightWheelTransform;
    Ref<Transform> RearLeftWheelTransform;
    Ref<Transform> RearRightWheelTransform;
    std::vector<Ref<Transform>> ExtraRearWheelsTransform;
    Ref<Vexo_WheelCollider> FrontLeftWheelCollider;
    Ref<Vexo_WheelCollider> FrontRightWheelCollider;
    Ref<Vexo_WheelCollider> RearLeftWheelCollider;
    Ref<Vexo_WheelCollider> RearRightWheelCollider;
    std::vector<Ref<Vexo_WheelCollider>> ExtraRearWheelsCollider;
    bool overrideAllWheels = false; // the wheels keep their authored roles
    WheelType wheelTypeChoise = WheelType::RWD;
    int poweredWheels = 0;

    // Steering

    Ref<Transform> SteeringWheel; // in the cabin; optional
    SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::ZAxis;
    float steeringWheelAngleMultiplier = 11.0f;
    SteeringType steeringType = SteeringType::Curve;
    Curve steerAngleCurve = DefaultSteerAngleCurve();
    float steerAngle = 40.0f;   // the largest at the present speed
    float orgSteerAngle = 0.0f; // as it was authored
    float highspeedsteerAngle = 5.0f;
    float highspeedsteerAngleAtspeed = 120.0f;
    bool useSteeringLimiter = true;
    bool useCounterSteering = true;
    bool useSteeringSensitivity = true;
    float counterSteeringFactor = 0.5f;
    float steeringSensitivityFactor = 1.0f;

    // Body

    Ref<Transform> ZAD; // a child that marks the centre of mass
    ZADAssisterTypes ZADAssister = ZADAssisterTypes::Off;
    float antiRollFrontHorizontal = 1000.0f; // N for a whole travel's difference
    float antiRollRearHorizontal = 1000.0f;
    float antiRollVertical = 0.0f;
    float brakeTorque = 2000.0f;
    float downForce = 25.0f; // N per km/h
    float maxspeed = 240.0f; // worked out from wheels, engine and gearing in every step
    bool limitMaxSpeed = false;
    float limitMaxSpeedAt = 400.0f;

    // Engine

    Curve engineTorqueCurve; // by rpm
    bool autoGenerateEngineRPMCurve = true;
    float maxEngineTorque = 300.0f;
    float maxEngineTorqueAtRPM = 5500.0f;
    float minEngineRPM = 800.0f;
    float maxEngineRPM = 7000.0f;
    float engineInertia = 0.15f;
    bool useRevLimiter = true;
    bool useExhaustFlame = true;
    bool RunEngineAtAwake = true;

    bool engineRunning = false;
    float engineRPM = 0.0f;
    float engineRPMRaw = 0.0f; // before the last smoothing
    bool cutGas = false;       // on the rev limiter
    bool permanentGas = false;
    bool overridingEngineRPM = false;

    bool useTurbo = false;   // for the ear only
    float turboBoost = 0.0f; // 0..30
    bool useNOS = false;
    float NoS = 100.0f;
    float NoSConsumption = 25.0f;
    float NoSRegenerateTime = 10.0f; // since it was last used
    bool useFuelConsumption = false;
    float fuelTankCapacity = 62.0f;
    float fuelTank = 62.0f;
    float fuelConsumptionRate = 0.1f;
    bool useEngineHeat = false;
    float engineHeat = 15.0f;
    float engineCoolingWaterThreshold = 90.0f;
    float engineHeatRate = 1.0f;
    float engineCoolRate = 1.0f;

    // Gearbox

    std::vector<Gear> gears; // built from `totalGears` when empty
    int totalGears = 6;      // 1..8
    float finalRatio = 3.23f;
    float gearShiftingDelay = 0.35f;
    float gearShiftingThreshold = 0.75f;
    float clutchInertia = 0.25f;
    float gearShiftUpRPM = 6500.0f;
    float gearShiftDownRPM = 3500.0f;
    bool autoReverse = true;
    bool automaticGear = true;
    bool semiAutomaticGear = false;
    bool automaticClutch = true;

    int currentGear = 0; // reverse is gear 0 with `direction` -1
    bool NGear = false;
    bool changingGear = false;

    // Driving assists

    bool ABS = true;
    bool TCS = true;
    bool ESP = true;
    bool steeringHelper = true;
    bool tractionHelper = true;
    bool angularDragHelper = false;
    float ABSThreshold = 0.35f;
    float TCSStrength = 0.5f;
    float ESPThreshold = 0.5f;
    float ESPStrength = 0.25f;
    float steerHelperLinearVelStrength = 0.1f;
    float steerHelperAngularVelStrength = 0.1f;
    float tractionHelperStrength = 0.1f;
    float angularDragHelperStrength = 0.1f;

    bool ABSAct = false;
    bool TCSAct = false;
    bool ESPAct = false;
    bool ESPBroken = false; // a wheel has come off
    float frontSlip = 0.0f; // an axle's two sideways slips, summed
    float rearSlip = 0.0f;
    bool underSteering = false;
    bool overSteering = false;
    float velocityAngle = 0.0f; // the yaw that the steering helper follows, in degrees a second
    float oldRotation = 0.0f;   // the yaw at the steering helper's last step
    float angle = 0.0f;         // radians from the direction of travel to the heading, as the traction helper saw it
    float angularVelo = 0.0f;   // the yaw rate that the traction helper saw

    // Drift assists; their angles are between heading and travel

    float driftEntryYawPush = 2.2f; // rad/s^2
    float driftEntryFadeStartAngle = 6.0f;
    float driftEntryFadeEndAngle = 15.0f;
    float driftEntryMinSpeed = 25.0f;
    float driftCornerPullAcceleration = 12.0f; // m/s^2
    float driftCornerPullStartAngle = 8.0f;
    float driftCornerPullFullAngle = 20.0f;
    float driftCornerPullMinSpeed = 25.0f;
    float driftRecenterDamping = 3.0f; // 1/s

    bool driftMode = false;   // the wheels use the drift friction
    bool driftingNow = false; // the rear slides
    float driftAngle = 0.0f;  // three quarters of the rear's sideways slip; not degrees

    // Sound

    AudioType audioType = AudioType::OneSource;
    bool autoCreateEngineOffSounds = true; // off the throttle, the same clips are played muffled
    std::shared_ptr<SoundClip> engineStartClip;
    std::shared_ptr<SoundClip> engineClipIdle;
    std::shared_ptr<SoundClip> engineClipLow;
    std::shared_ptr<SoundClip> engineClipMed;
    std::shared_ptr<SoundClip> engineClipHigh;
    std::shared_ptr<SoundClip> engineClipLowOff;
    std::shared_ptr<SoundClip> engineClipMedOff;
    std::shared_ptr<SoundClip> engineClipHighOff;
    float minEngineSoundPitch = 0.75f;
    float maxEngineSoundPitch = 1.75f;
    float maxEngineSoundVolume = 0.85f;
    float idleEngineSoundVolume = 0.85f;
    Vec3 engineSoundPosition{0.0f, 0.0f, 1.5f};
    Vec3 gearSoundPosition{0.0f, -0.5f, 0.5f};
    Vec3 turboSoundPosition{0.0f, 0.0f, 1.5f};
    Vec3 exhaustSoundPosition{0.0f, -0.5f, -2.0f};
    Vec3 windSoundPosition{0.0f, 0.0f, 2.0f};

    Ref<SoundSource> engineSoundIdle;
    Ref<SoundSource> engineSoundLow;
    Ref<SoundSource> engineSoundMed;
    Ref<SoundSource> engineSoundHigh;
    Ref<SoundSource> engineSoundLowOff;
    Ref<SoundSource> engineSoundMedOff;
    Ref<SoundSource> engineSoundHighOff;
    Ref<SoundSource> gearShiftingSound;
    Ref<SoundSource> crashSound;
    Ref<SoundSource> reversingSound;
    Ref<SoundSource> windSound;
    Ref<SoundSource> brakeSound;
    Ref<SoundSource> NOSSound;
    Ref<SoundSource> turboSound;
    Ref<SoundSource> blowSound;

    // Lamps

    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool interiorLightsOn = false;
    IndicatorsOn indicatorsOn = IndicatorsOn::Off;
    float indicatorTimer = 0.0f;

    // Collisions

    Vexo_Damage damage;
    bool useDamage = true;
    bool useCollisionParticles = true;
    bool useCollisionAudio = true;
    int maximumContactSparkle = 5;
    std::vector<Ref<ParticleSystem>> contactSparkeList;
    std::vector<Ref<ParticleSystem>> scratchSparkeList;
    Ref<SceneObject> allContactParticles;

    Ref<Vexo_Customizer> Customizer; // a customizer on the car enters itself here
    Ref<Vexo_TruckTrailer> attachedTrailer;

    RigidBody& Rigid() const;
    /// On and below the car, inactive ones too. Each list is kept from the first time that it finds any.
    const std::vector<Ref<Vexo_WheelCollider>>& AllWheelColliders() const;
    const std::vector<Ref<Vexo_Light>>& AllLights() const;
    /// The selected preset, unless this car ignores presets; or null.
    const Vexo_Settings::BehaviorType* Behavior() const;
    bool IsDriftBehaviorActive() const;
    /// The entry of `currentGear`; all zero before there is a table.
    Gear CurrentGear() const;
    /// The throttle that the engine gets, 0..1: the driver's, under `throttleCap`, and nothing while a change or the
    /// limiter cuts it. Whatever is seen or heard of the engine reads this, never the pedal.
    float EngineThrottle() const { return math::Clamp01(std::min(throttleInput, throttleCap)); }

    /// At once, or after a second on the starter.
    void StartEngine(bool instantStart = false);
    void KillEngine();
    void KillOrStartEngine() { SetEngine(!engineRunning); }
    void SetEngine(bool state);
    /// Holds the engine at that speed until `DisableOverrideRPM`.
    void OverrideRPM(float targetRPM);
    void DisableOverrideRPM() { overridingEngineRPM = false; }
    void ReCreateEngineTorqueCurve();

    /// From reverse, first gear; refused during a change.
    void GearShiftUp();
    /// From first gear, reverse.
    void GearShiftDown();
    /// -1 is reverse.
    void GearShiftTo(int gear);

    /// The car stands on its brakes, as one left in park does, until its driver first presses a pedal. Whatever sets
    /// a car down at rest calls it, and a car handed back to its driver at a standstill is parked by itself: else one
    /// put on a slope rolls away before anyone has touched it, since no pedal means no brake.
    void Park() { _parked = true; }
    bool IsParked() const { return _parked; }

    void SetCanControl(bool state) { canControl = state; }
    void SetExternalControl(bool state) { externalController = state; }
    /// The car follows this record until `DisableOverrideInputs`.
    void OverrideInputs(std::shared_ptr<Vexo_Inputs> newInputs,
                        std::optional<bool> enableExternalController = std::nullopt);
    void DisableOverrideInputs(std::optional<bool> disableExternalController = std::nullopt);

    /// Applies the selected preset, unless this car ignores presets.
    void CheckBehavior();
    /// Asks the damage module for a repair, which follows in the next frames.
    void Repair() { damage.repairNow = true; }
    /// Holds the body still, with control on, for a showroom's tyre smoke.
    void PreviewSmokeParticle(bool state);
    void DetachTrailer();

    // For building a car

    /// Gives the object a body with the initial settings, a new `ZAD`, no wheels, the default curves and its layer.
    void Reset();
    void CreateWheelColliders() { Vexo_Core::CreateWheelColliders(*this); }
    /// Puts `ZAD` a little below and ahead of the middle of the car's meshes.
    void CheckZADPosition();
    static Curve DefaultSteerAngleCurve();

private:
    /// Under this road speed the engine is held at its idle through the engaged clutch.
    static constexpr float IdleSpeed = 15.0f; // km/h
    /// Under this speed a parked car is held by its brakes, and a car handed back to its driver is parked.
    static constexpr float StandingSpeed = 3.0f; // km/h

    /// What the torque curve was built from.
    struct TorqueFigures {
        float torque = 0.0f;
        float torqueRPM = 0.0f;
        float minRPM = 0.0f;
        float maxRPM = 0.0f;

        bool operator==(const TorqueFigures&) const = default;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    bool IsDriven() const { return canControl && !externalController; }
    bool HasMainWheels() const;
    Vec3 LocalVelocity() const;
    float LocalYawRate() const;
    Task<> AnnounceSpawn();
    void ListenToDriver();
    void ToggleIndicators(IndicatorsOn which);
    void RightIfOverturned();
    void TurnSteeringWheel();
    void PlaceCenterOfMass();

    // Vexo_CarControllerV4_Setup.cpp
    void AssignWheelModels();
    void CreateAudioSources();
    void CreateBoostSources();
    void CreateLensFlares();

    // Vexo_CarControllerV4_Inputs.cpp
    void ShapeInputs();
    void ReadPedals();
    void ReadSteering();
    void ChooseDirection();

    // Vexo_CarControllerV4_Engine.cpp
    TorqueFigures CurrentTorqueFigures() const;
    Task<> StartEngineDelayed();
    /// The mean rpm of the powered wheels, counted the way the gear drives them: below 0 while the car rolls against
    /// its gear, as one that a light foot can't hold on a slope rolls back.
    float PoweredWheelRPM() const;
    /// The road speed in km/h, or 0 while the car rolls against its gear.
    float GearedSpeed() const;
    void UpdateEngineSpeed();
    float ThrottleOpening() const;
    /// The share of the brakes' torque with which the engaged gear holds a car rolling back against it.
    float GearHold() const;
    void CommandWheels();
    void CommandBrake(Vexo_WheelCollider& wheel, float held) const;
    void UpdateTurbo();
    void UpdateNOS();
    void UpdateFuel();
    void UpdateEngineHeat();

    // Vexo_CarControllerV4_Gearbox.cpp
    void CalculateMaximumSpeed();
    void CreateGears();
    void UpdateClutch();
    void UpdateGearbox();
    float ShiftScheduleShare() const;
    /// The revs that the road speed gives in that gear, with the clutch closed.
    float RoadRPM(int gear) const;
    /// The gear that the automatic wants, judged from `from`.
    int ChosenGear(int from, bool mayChangeUp) const;
    Task<> ChangeGear(int gear);

    // Vexo_CarControllerV4_Assists.cpp
    void UpdateSteerAngle();
    void LimitAndCounterSteer();
    void ApplyAntiRollBars();
    void ApplySteeringHelper();
    void ApplyTractionHelper();
    void DetectUnderAndOversteer();
    void ApplySteeringTorque();

    // Vexo_CarControllerV4_Drift.cpp
    void DetectDrift();
    void ApplyDriftAssists();
    void PushIntoDrift(float slipAngle);
    void PullAroundCorner(float slipAngle);
    void DampDriftYaw(float slipAngle);

    // Vexo_CarControllerV4_Collisions.cpp
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void CreateSparks(std::vector<Ref<ParticleSystem>>& sparks, const ObjectTemplate* source) const;

    // Vexo_CarControllerV4_Audio.cpp
    void Audio();
    void EngineSounds();

    mutable Ref<RigidBody> _rigid;
    mutable std::vector<Ref<Vexo_WheelCollider>> _allWheelColliders;
    mutable std::vector<Ref<Vexo_Light>> _allLights;
    TorqueFigures _torqueFigures;
    std::optional<Quat> _steeringWheelRest;
    std::optional<Quat> _velocityDirection; // where the steering helper takes the car to be turning
    float _shiftThrottle = 0.0f;            // the driver's throttle, as the automatic gearbox reads it, 0..1
    bool _parked = false;
    bool _wasDriven = false; // in the last input step
    int _changesStarted = 0;
    int _changingTo = 0; // the gear that the last change started ends in; -1 is reverse
};

} // namespace tolvane
