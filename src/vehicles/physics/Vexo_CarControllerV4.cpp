/*
 * Runs the car from enabling to destruction: it clears the driving state, listens to the shared
 * driver requests, and sequences the work of each frame and physics step. OnFrame shapes the
 * inputs before sound, righting and the cabin's steering wheel follow them; OnPhysicsStep turns
 * them into engine, wheel and body forces. Order matters within a step, because later calls read
 * fields such as speed and isGrounded that earlier lines have just refreshed. Subscriptions made
 * in OnEnable are undone in OnDisable, so the two must change together.
 */
#include "vehicles/physics/Vexo_CarControllerV4.h"

#include "engine/async/Wait.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_TruckTrailer.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

// Drops the entries that have become null, then searches again only if nothing is left. A part
// added while others remain is therefore not picked up.
template <class T>
const std::vector<Ref<T>>& Cached(std::vector<Ref<T>>& cache, const SceneObject& car) {
    std::erase(cache, nullptr);
    if (cache.empty()) {
        const std::vector<T*> found = car.GetComponentsInChildren<T>(Include::Inactive);
        cache.assign(found.begin(), found.end());
    }
    return cache;
}

} // namespace

RigidBody& Vexo_CarControllerV4::Rigid() const {
    if (!_rigid) {
        _rigid = Object().GetComponent<RigidBody>();
    }
    return *_rigid;
}

const std::vector<Ref<Vexo_WheelCollider>>& Vexo_CarControllerV4::AllWheelColliders() const {
    return Cached(_allWheelColliders, Object());
}

const std::vector<Ref<Vexo_Light>>& Vexo_CarControllerV4::AllLights() const {
    return Cached(_allLights, Object());
}

const Vexo_Settings::BehaviorType* Vexo_CarControllerV4::Behavior() const {
    return overrideBehavior ? nullptr : Settings().selectedBehaviorType();
}

bool Vexo_CarControllerV4::IsDriftBehaviorActive() const {
    const Vexo_Settings::BehaviorType* preset = Behavior();
    return preset && preset->applyExternalWheelFrictions;
}

bool Vexo_CarControllerV4::HasMainWheels() const {
    return FrontLeftWheelCollider && FrontRightWheelCollider && RearLeftWheelCollider && RearRightWheelCollider;
}

Vec3 Vexo_CarControllerV4::LocalVelocity() const {
    return math::Inverse(Rigid().Rotation()) * Rigid().Velocity();
}

float Vexo_CarControllerV4::LocalYawRate() const {
    return glm::dot(Rigid().AngularVelocity(), Rigid().GetPose().Up());
}

void Vexo_CarControllerV4::CheckBehavior() {
    if (!overrideBehavior) {
        SetBehavior(*this);
    }
}

// Ending the preview also leaves canControl false, so the car stays locked until control is given
// back.
void Vexo_CarControllerV4::PreviewSmokeParticle(bool state) {
    canControl = permanentGas = state;
    Rigid().SetKinematic(state);
}

void Vexo_CarControllerV4::DetachTrailer() {
    if (attachedTrailer) {
        attachedTrailer->DetachTrailer();
    }
}

void Vexo_CarControllerV4::OnEnable() {
    changingGear = driftingNow = NGear = cutGas = permanentGas = false;
    ABSAct = TCSAct = ESPAct = underSteering = overSteering = false;
    currentGear = 0;
    direction = 1;
    driftAngle = oldRotation = velocityAngle = angle = angularVelo = frontSlip = rearSlip = launched = resetTime = 0.0f;
    throttleInput = brakeInput = steerInput = counterSteerInput = clutchInput = handbrakeInput = boostInput = 0.0f;
    _shiftThrottle = 0.0f;
    // Park() has to be called after enabling, because this clears it.
    _parked = false;
    // Starts from the present state, so that enabling a car that is already driven does not count
    // as handing it back.
    _wasDriven = IsDriven();
    if (engineRunning) {
        engineRPM = engineRPMRaw = minEngineRPM;
    }
    AnnounceSpawn().Forget();
    Vexo_Events::OnBehaviorChanged.Add(this, &Vexo_CarControllerV4::CheckBehavior);
    ListenToDriver();
}

// The events are shared between cars, so whether this one is driven is asked when a request
// arrives, not when it subscribes. Control can then change hands without subscribing again.
void Vexo_CarControllerV4::ListenToDriver() {
    const auto obey = [this](Event<>& request, auto action) {
        request.Add(this, [this, action] {
            if (IsDriven()) {
                action();
            }
        });
    };
    obey(Vexo_Events::OnStartStopEngine, [this] { KillOrStartEngine(); });
    obey(Vexo_Events::OnLowBeamHeadlights, [this] { lowBeamHeadLightsOn = !lowBeamHeadLightsOn; });
    obey(Vexo_Events::OnHighBeamHeadlights, [this] { highBeamHeadLightsOn = !highBeamHeadLightsOn; });
    obey(Vexo_Events::OnInteriorlights, [this] { interiorLightsOn = !interiorLightsOn; });
    obey(Vexo_Events::OnIndicatorLeft, [this] { ToggleIndicators(IndicatorsOn::Left); });
    obey(Vexo_Events::OnIndicatorRight, [this] { ToggleIndicators(IndicatorsOn::Right); });
    obey(Vexo_Events::OnIndicatorHazard, [this] { ToggleIndicators(IndicatorsOn::All); });
    obey(Vexo_Events::OnGearShiftUp, [this] { GearShiftUp(); });
    obey(Vexo_Events::OnGearShiftDown, [this] { GearShiftDown(); });
    obey(Vexo_Events::OnTrailerDetach, [this] { DetachTrailer(); });
    Vexo_Events::OnNGear.Add(this, [this](bool state) { NGear = IsDriven() ? state : NGear; });
}

void Vexo_CarControllerV4::OnDisable() {
    // Needs an entry for each plain event added in OnEnable and ListenToDriver. OnNGear carries a
    // bool, so it has another type and is removed separately.
    for (Event<>* event : std::initializer_list<Event<>*>{
             &Vexo_Events::OnBehaviorChanged, &Vexo_Events::OnStartStopEngine, &Vexo_Events::OnLowBeamHeadlights,
             &Vexo_Events::OnHighBeamHeadlights, &Vexo_Events::OnInteriorlights, &Vexo_Events::OnIndicatorLeft,
             &Vexo_Events::OnIndicatorRight, &Vexo_Events::OnIndicatorHazard, &Vexo_Events::OnGearShiftUp,
             &Vexo_Events::OnGearShiftDown, &Vexo_Events::OnTrailerDetach}) {
        event->Remove(this);
    }
    Vexo_Events::OnNGear.Remove(this);
}

void Vexo_CarControllerV4::OnDestroy() {
    Vexo_Events::OnVexoPlayerDestroyed(*this);
    damage.Cleanup();
}

Task<> Vexo_CarControllerV4::AnnounceSpawn() {
    // externalController is read after the wait, so whoever creates the car has the rest of the
    // frame to set it.
    co_await EndOfFrame(Lifetime());
    if (!externalController && Object().IsActiveInHierarchy()) {
        Vexo_Events::OnVexoPlayerSpawned(*this);
    }
}

void Vexo_CarControllerV4::ToggleIndicators(IndicatorsOn which) {
    indicatorsOn = indicatorsOn == which ? IndicatorsOn::Off : which;
}

void Vexo_CarControllerV4::OnFrame() {
    ShapeInputs();
    Audio();
    RightIfOverturned();
    if (useDamage) {
        damage.UpdateRepair();
        damage.UpdateDamage();
    }
    TurnSteeringWheel();
    indicatorTimer += Time::Delta();
    const float throttle = EngineThrottle();
    // Fills at the throttle's rate and drains by 1 a second under 0.1: from empty, full throttle
    // takes one second and half throttle two.
    launched = math::Clamp01(launched + (throttle >= 0.1f ? throttle : -1.0f) * Time::Delta());
    DetectDrift();
}

void Vexo_CarControllerV4::RightIfOverturned() {
    if (!Settings().autoReset || speed >= 5.0f || Rigid().IsKinematic()) {
        return;
    }
    const Vec3 angles = GetTransform().EulerAngles();
    // Roll reads 0..360, so leaning 70 degrees the other way is 290 and counts, while 50 is 310
    // and does not.
    if (angles.z <= 60.0f || angles.z >= 300.0f) {
        return;
    }
    resetTime += Time::Delta();
    if (resetTime > 3.0f) {
        resetTime = 0.0f;
        const Vec3 lying = GetTransform().Position();
        if (setDownUpright) {
            setDownUpright(Pose::Facing(lying, angles.y));
        } else {
            Rigid().Teleport(Pose::Facing(lying + math::Up * 3.0f, angles.y));
        }
    }
}

void Vexo_CarControllerV4::TurnSteeringWheel() {
    if (!SteeringWheel) {
        return;
    }
    // Kept from the first call, so each target is measured from the rest pose and the turns don't
    // add up.
    _steeringWheelRest = _steeringWheelRest.value_or(SteeringWheel->LocalRotation());
    Vec3 axis;
    axis[static_cast<int>(steeringWheelRotateAround)] = 1.0f;
    // Half lock at 40 degrees with a multiplier of 11 gives 0.5 * 40 * 11 = 220 degrees, turned
    // negatively about the axis.
    const Quat target =
        *_steeringWheelRest * math::AngleAxis(-steeringWheelAngleMultiplier * steerInput * steerAngle, axis);
    SteeringWheel->SetLocalRotation(math::Lerp(SteeringWheel->LocalRotation(), target, Time::Delta() * 25.0f));
}

void Vexo_CarControllerV4::OnPhysicsStep() {
    CalculateMaximumSpeed();
    PlaceCenterOfMass();
    speed = glm::length(Rigid().Velocity()) * 3.6f;
    if (autoGenerateEngineRPMCurve && _torqueFigures != CurrentTorqueFigures()) {
        ReCreateEngineTorqueCurve();
    }
    if (gears.empty()) {
        CreateGears();
    }
    poweredWheels = static_cast<int>(std::ranges::count_if(AllWheelColliders(), &Vexo_WheelCollider::canPower));
    throttleInput = std::min(throttleInput, throttleCap);

    UpdateEngineSpeed();
    UpdateSteerAngle();
    CommandWheels();
    if (canControl && automaticClutch) {
        UpdateClutch();
    }
    if (canControl && automaticGear) {
        UpdateGearbox();
    }

    ApplyAntiRollBars();
    ApplyDriftAssists();
    // One wheel on the ground is enough here, whereas ApplySteeringHelper asks for all of them. It
    // is set before the helpers below, which read it in this same step.
    isGrounded =
        std::ranges::any_of(AllWheelColliders(), [](const auto& wheel) { return wheel->WheelCollider().IsGrounded(); });
    // With a maximum of 7000 rpm this trips at 6895. CommandWheels has already run, so it can see
    // the change only in the next step.
    cutGas = useRevLimiter && engineRPM >= maxEngineRPM * 0.985f;

    UpdateTurbo();
    UpdateNOS();
    UpdateFuel();
    UpdateEngineHeat();

    ApplySteeringHelper();
    ApplyTractionHelper();
    if (angularDragHelper) {
        // 200 km/h at a strength of 0.1 gives 10 * 0.02 = 0.2, and the clamp holds the drag to 10
        // at most.
        Rigid().angularDrag = 10.0f * math::Clamp01(speed * angularDragHelperStrength / 1000.0f);
    }
    DetectUnderAndOversteer();
    ApplySteeringTorque();
    Rigid().AddForceAt(-GetTransform().Up() * (speed * downForce), ZAD->Position());
}

// Shifts the centre of mass sideways from ZAD as the car yaws: 1.5 rad/s at 0.2 moves it 0.3 m to
// the car's right. ZAD itself stays put, so the offset doesn't build up. A new ZADAssisterTypes
// value needs its own entry, as at() throws beyond the table.
void Vexo_CarControllerV4::PlaceCenterOfMass() {
    constexpr std::array LeanPerYawRate{0.0f, 0.1f, 0.2f, -0.2f}; // m per rad/s, by ZADAssisterTypes
    const float lean = LocalYawRate() * LeanPerYawRate.at(static_cast<std::size_t>(ZADAssister));
    Rigid().SetCenterOfMass(ZAD->LocalPosition() + math::Right * lean);
}

} // namespace tolvane
