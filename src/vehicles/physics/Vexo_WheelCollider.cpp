/*
 * Runs one wheel of a car on top of its CastWheel. Each physics step finds the ground before
 * anything that depends on it, because friction and slip work from the hit and ground index this
 * leaves; OnFrame only poses the visible model. Motor, brake and steering requests pass through
 * the Apply methods, which shape them before they reach the CastWheel. Flags such as driftMode,
 * TCSAct and ABSAct are written to the car, which its wheels share.
 */
#include "vehicles/physics/Vexo_WheelCollider.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Events.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {

namespace {

float WithDeadBand(float torque) {
    return std::abs(torque) <= 1.0f ? 0.0f : torque;
}

/// Moves a curve's two values towards a share of what they were at first.
void Soften(FrictionCurve& curve, const FrictionCurve& original, float share) {
    // The target is a share of the original, not of the current value, so grip recovers when the
    // slide ends. At a step of 0.02 s each call closes 30% of the gap: with an original of 1 and a
    // share of 0.65, 1 becomes 0.895.
    constexpr float Rate = Time::PhysicsStep * 15.0f;
    curve.extremumValue = math::Lerp(curve.extremumValue, original.extremumValue * share, Rate);
    curve.asymptoteValue = math::Lerp(curve.asymptoteValue, original.asymptoteValue * share, Rate);
}

int DominantLayerAt(const TerrainCollider& terrain, const Vec3& position) {
    const TerrainData& data = *terrain.data;
    // The offset becomes a cell of the cover grid, with size.y as the extent along z: 50 m into a
    // 200 m terrain of 512 cells is cell 128.
    const Vec3 offset = position - terrain.GetTransform().Position();
    return data.cover.DominantLayer(
        math::TruncateToInt(offset.x / data.size.x * static_cast<float>(data.cover.width)),
        math::TruncateToInt(offset.z / data.size.y * static_cast<float>(data.cover.height)));
}

} // namespace

// Looked up on first use, so it does not depend on OnCreate having run; the object must have a
// CastWheel.
CastWheel& Vexo_WheelCollider::WheelCollider() const {
    if (!_wheel) {
        _wheel = Object().GetComponent<CastWheel>();
    }
    return *_wheel;
}

Vexo_CarControllerV4& Vexo_WheelCollider::Car() const {
    return *Ref(CarController());
}

bool Vexo_WheelCollider::IsFront() const {
    return Car().FrontLeftWheelCollider == this || Car().FrontRightWheelCollider == this;
}

bool Vexo_WheelCollider::IsRear() const {
    return Car().RearLeftWheelCollider == this || Car().RearRightWheelCollider == this;
}

bool Vexo_WheelCollider::IsOnRight() const {
    return GetTransform().LocalPosition().x >= 0.0f;
}

// Asks about the whole car: one wheel slipping past the limit of its own ground is enough.
bool Vexo_WheelCollider::IsSkidding() const {
    return std::ranges::any_of(Car().AllWheelColliders(),
                               [](const auto& wheel) { return wheel->totalSlip > wheel->Ground().slip; });
}

bool Vexo_WheelCollider::IsDriftBehaviorActive() const {
    return Car().IsDriftBehaviorActive();
}

int Vexo_WheelCollider::DriftGroundIndex() {
    const auto& frictions = GroundMaterials().frictions;
    const auto found = std::ranges::find(frictions, true, &Surface::forDrift);
    return found != frictions.end() ? static_cast<int>(found - frictions.begin()) : 0;
}

void Vexo_WheelCollider::OnCreate() {
    if (Settings().useFixedWheelColliders) {
        WheelCollider().mass = Car().Rigid().mass / 25.0f;
    }
    CreatePivot();
    UpdateWheelFrictions();
    AssignRoles();
    CreateEffects();
    // Saved after the preset is applied, since the drift code softens the curves towards shares of
    // these values.
    _forwardFrictionCurveOrg = WheelCollider().forwardFriction;
    _sidewaysFrictionCurveOrg = WheelCollider().sidewaysFriction;
}

// Puts the model under a pivot at the centre of its bounds, so that it spins about that point
// wherever its own origin lies. From here on wheelModel is the pivot, which is what gets posed and
// switched on and off. The model needs a parent.
void Vexo_WheelCollider::CreatePivot() {
    if (!wheelModel) {
        return;
    }
    SceneObject& model = wheelModel->Object();
    SceneObject& pivot = model.Parent()->AddChild("Pivot_" + model.Name());
    pivot.GetTransform().SetPose({Vexo_GetBounds::GetBoundsCenter(*wheelModel), GetTransform().Rotation()});
    model.SetParent(&pivot);
    wheelModel = pivot.GetTransform();
}

void Vexo_WheelCollider::AssignRoles() {
    if (Car().overrideAllWheels) {
        return;
    }
    if (IsFront()) {
        canSteer = canBrake = true;
        brakingMultiplier = 1.0f;
    } else if (IsRear()) {
        canHandbrake = canBrake = true;
        brakingMultiplier = 0.75f;
    }
}

void Vexo_WheelCollider::OnEnable() {
    Vexo_Events::OnBehaviorChanged.Add(this, &Vexo_WheelCollider::UpdateWheelFrictions);
    if (wheelModel) {
        wheelModel->Object().SetActive(true);
    }
    Quieten();
}

void Vexo_WheelCollider::OnDisable() {
    Vexo_Events::OnBehaviorChanged.Remove(this);
    if (wheelModel) {
        wheelModel->Object().SetActive(false);
    }
    Quieten();
}

void Vexo_WheelCollider::OnFrame() {
    if (!Car().IsEnabled() || !alignWheel || !wheelModel) {
        return;
    }
    const CastWheel& wheel = WheelCollider();
    wheelPosition = wheel.Center();
    // One revolution a minute is 6 degrees a second: 100 rpm turns the model by 12 degrees in 0.02
    // s. Wrapping at 360 keeps the float precise on long drives.
    RotationValue = math::Repeat(RotationValue + wheel.Rpm() * 6.0f * Time::Delta(), 360.0f);
    const float side = IsOnRight() ? 1.0f : -1.0f;
    const Quat tilt = math::AngleAxis(side * caster, math::Right) * math::AngleAxis(side * camber, math::Forward);
    wheelModel->SetPose(
        {wheelPosition, GetTransform().Rotation() * tilt * math::Euler(RotationValue, wheel.steerAngle, 0.0f)});
}

void Vexo_WheelCollider::OnPhysicsStep() {
    if (!Car().IsEnabled()) {
        return;
    }
    const float rpm = WheelCollider().Rpm();
    // Converts minutes to hours and metres to kilometres: a radius of 0.35 at 500 rpm gives about
    // 66 km/h.
    wheelRPM2Speed = std::abs(rpm) > 0.01f ? WheelCollider().radius * math::TwoPi * rpm * 60.0f / 1000.0f : 0.0f;
    UpdateDriveRole();
    FindGround();
    UpdateFriction();
    UpdateSlip();
    UpdateSkidmarks();
    UpdateParticles();
    UpdateSkidSound();
    PlayBumps();
    UpdateFlatTyre();
    ApplyStabilityBraking();
}

void Vexo_WheelCollider::UpdateDriveRole() {
    if (Car().overrideAllWheels) {
        return;
    }
    const WheelType drive = Car().wheelTypeChoise;
    canPower = drive == WheelType::FWD ? IsFront() : drive != WheelType::RWD || IsRear();
}

void Vexo_WheelCollider::FindGround() {
    isGrounded = WheelCollider().IsGrounded();
    // Without contact an empty hit replaces the last one, so no old collider lingers and the
    // ground index stays 0.
    wheelHit = WheelCollider().GroundHit().value_or(WheelHit());
    groundIndex = 0;
    if (!wheelHit.collider) {
        return;
    }
    const std::shared_ptr<SurfaceMaterial>& material = wheelHit.collider->material;
    const auto& frictions = GroundMaterials().frictions;
    const auto listed = std::ranges::find(frictions, material, &Surface::groundMaterial);
    groundIndex =
        listed != frictions.end() ? static_cast<int>(listed - frictions.begin()) : TerrainGroundIndex(material.get());
}

int Vexo_WheelCollider::TerrainGroundIndex(const SurfaceMaterial* material) const {
    const Vexo_GroundMaterials& table = GroundMaterials();
    const auto mapping = std::ranges::find_if(
        table.terrainFrictions, [&](const auto& entry) { return entry.groundMaterial.get() == material; });
    const Vexo_SceneManager* manager = mapping != table.terrainFrictions.end() ? VexoSceneManager() : nullptr;
    if (!manager || !manager->terrainsInitialized || mapping->splatmapIndexes.empty()) {
        return 0;
    }
    for (const Ref<TerrainCollider>& terrain : manager->terrains) {
        if (terrain && terrain->material.get() == material) {
            const auto layer = static_cast<std::size_t>(DominantLayerAt(*terrain, GetTransform().Position()));
            // Layers beyond the list use its last entry: with 3 entries, layer 5 reads entry 2.
            const int index = mapping->splatmapIndexes[std::min(layer, mapping->splatmapIndexes.size() - 1)].index;
            return index >= 0 && index < std::ssize(table.frictions) ? index : 0;
        }
    }
    return 0;
}

void Vexo_WheelCollider::UpdateWheelFrictions() {
    if (const Vexo_Settings::BehaviorType* preset = Car().Behavior()) {
        CastWheel& wheel = WheelCollider();
        // The preset replaces the curve's shape but not its stiffness, which UpdateFriction sets
        // anew each step.
        wheel.forwardFriction = {preset->forwardExtremumSlip, preset->forwardExtremumValue,
                                 preset->forwardAsymptoteSlip, preset->forwardAsymptoteValue,
                                 wheel.forwardFriction.stiffness};
        wheel.sidewaysFriction = {preset->sidewaysExtremumSlip, preset->sidewaysExtremumValue,
                                  preset->sidewaysAsymptoteSlip, preset->sidewaysAsymptoteValue,
                                  wheel.sidewaysFriction.stiffness};
    }
}

void Vexo_WheelCollider::UpdateFriction() {
    Vexo_CarControllerV4& car = Car();
    CastWheel& wheel = WheelCollider();
    car.driftMode = IsDriftBehaviorActive();
    const Surface& surface = GroundMaterials().Surface(car.driftMode ? DriftGroundIndex() : groundIndex);
    const float handbrake = canHandbrake && car.handbrakeInput > 0.75f ? 0.75f : 1.0f;
    const float pressure = deflated ? deflatedStiffnessMultiplier : 1.0f;

    // Computed from the surface each step, so the factors never pile up. With a surface stiffness
    // of 1, a flat multiplier of 0.5, a pulled handbrake and the other factors at 1, forward
    // stiffness is 0.5 and sideways 0.375.
    wheel.forwardFriction.stiffness = surface.forwardStiffness * forwardGrip * pressure;
    wheel.sidewaysFriction.stiffness =
        handbrake * surface.sidewaysStiffness * tractionHelpedSidewaysStiffness * sidewaysGrip * pressure;
    wheel.dampingRate = surface.damp * (1.0f - car.throttleInput);
    if (car.driftMode) {
        ApplyDriftFriction();
    }
}

/// A sliding tyre grips less, and a driven rear that slides under full throttle is pushed on outwards.
void Vexo_WheelCollider::ApplyDriftFriction() {
    const Vexo_CarControllerV4& car = Car();
    const float sideways = std::abs(wheelHit.sidewaysSlip);
    // With a forward slip of 0.2 and a sideways slip of 0.5, sliding is 0.7: the sideways curve
    // heads for 0.755 of its original and the forward one for 0.825, or about 0.6 on a wheel that
    // is not at the rear.
    const float sliding = std::min(std::abs(wheelHit.forwardSlip) + sideways, 1.0f);
    const float frontLoss = IsRear() ? 1.0f : 1.0f - 0.55f * std::min(sideways, 1.0f);
    Soften(WheelCollider().sidewaysFriction, _sidewaysFrictionCurveOrg, 1.0f - 0.35f * sliding);
    Soften(WheelCollider().forwardFriction, _forwardFrictionCurveOrg, (1.0f - 0.25f * sliding) * frontLoss);

    if (IsRear() && car.wheelTypeChoise == WheelType::RWD && std::abs(car.throttleInput) >= 0.8f && sideways >= 0.3f) {
        RigidBody& body = car.Rigid();
        // The push goes to the side the car already slides to. A sideways slip of 0.5 gives a
        // force of 300: 105 act at the wheel, and the full 300 at ZAD if it is set.
        const float side = math::Sign(glm::dot(body.Velocity(), car.GetTransform().Right()));
        const Vec3 force = GetTransform().Right() * (side * sideways * 600.0f);
        body.AddForceAt(force * 0.35f, GetTransform().Position());
        if (car.ZAD) {
            body.AddForceAt(force, car.ZAD->Position());
        }
    }
}

void Vexo_WheelCollider::UpdateSlip() {
    wheelSlipAmountForward = wheelHit.forwardSlip;
    wheelSlipAmountSideways = wheelHit.sidewaysSlip;
    const float mean = (std::abs(wheelSlipAmountSideways) + std::abs(wheelSlipAmountForward)) / 2.0f;
    // Closes a fifth of the gap per step of 0.02 s: from 0 towards a mean of 0.5 it reads 0.1,
    // then 0.18.
    totalSlip = math::Lerp(totalSlip, mean, Time::PhysicsStep * 10.0f);
}

/// Each axle is braked by the other axle's slip.
void Vexo_WheelCollider::ApplyStabilityBraking() {
    const Vexo_CarControllerV4& car = Car();
    if (!car.ESP || car.brakeInput >= 0.5f || car.handbrakeInput >= 0.5f) {
        return;
    }
    const float strength = car.brakeTorque * car.ESPStrength;
    if (car.underSteering && IsFront()) {
        // The sign of the slip picks the wheel: a rearSlip of -0.3 brakes the left front with 0.3
        // of the strength and the right with 0.
        ApplyBrakeTorque(strength * std::max(car.FrontLeftWheelCollider == this ? -car.rearSlip : car.rearSlip, 0.0f));
    } else if (car.overSteering && IsRear()) {
        ApplyBrakeTorque(strength * std::max(car.RearLeftWheelCollider == this ? -car.frontSlip : car.frontSlip, 0.0f));
    }
}

void Vexo_WheelCollider::ApplyMotorTorque(float torque) {
    if (Car().TCS) {
        // Runs even if the torque is cut to 0 below, because it also refreshes TCSAct.
        torque = LimitWheelspin(torque);
    }
    WheelCollider().motorTorque = IsOverTorque() ? 0.0f : WithDeadBand(torque * ReverseTorqueShare());
}

float Vexo_WheelCollider::LimitWheelspin(float torque) {
    Vexo_CarControllerV4& car = Car();
    const float rpm = WheelCollider().Rpm();
    const float slip = std::abs(wheelSlipAmountForward);
    car.TCSAct = std::abs(rpm) >= 1.0f && slip > Ground().slip;
    if (!car.TCSAct) {
        return torque;
    }
    const float cut = slip * car.TCSStrength;
    const float reduced = torque - torque * cut;
    // The cut applies twice and the torque cannot change sign: with forward spin, slip and
    // strength of 0.5 take 400 down to 300, then 225. In reverse the mirrored branch turns -400
    // into -225.
    return rpm > 1.0f ? std::max(reduced - std::max(reduced * cut, 0.0f), 0.0f)
                      : std::min(reduced + std::max(-reduced * cut, 0.0f), 0.0f);
}

bool Vexo_WheelCollider::IsOverTorque() const {
    const Vexo_CarControllerV4& car = Car();
    // One limit is enough. The gear's limit looks at the wheel's own speed, so a wheel spinning
    // freely is cut off while the car is still slow.
    return !car.engineRunning || (car.limitMaxSpeed && car.speed >= car.limitMaxSpeedAt) || car.speed >= car.maxspeed ||
           std::abs(wheelRPM2Speed) >= static_cast<float>(car.CurrentGear().maxSpeed) || ReverseTorqueShare() <= 0.0f;
}

/// Reverse is capped at 0.65 of first gear's speed. Cut only at the cap, first gear's torque spins the wheel past it
/// within a step and the tyre drags the car a few per cent over; eased off over the last tenth below the cap, the
/// car settles on it.
float Vexo_WheelCollider::ReverseTorqueShare() const {
    constexpr float ReverseCap = 0.65f; // of first gear's speed
    constexpr float EaseShare = 0.1f;   // of the cap
    const Vexo_CarControllerV4& car = Car();
    if (car.currentGear != 0 || car.direction != -1) {
        return 1.0f;
    }
    const float cap = ReverseCap * static_cast<float>(car.CurrentGear().maxSpeed);
    // With 40 as first gear's speed the cap is 26 and the easing spans 2.6: full torque up to
    // 23.4, half at 24.7, none from 26. The 0.001 avoids a division by zero.
    return math::Clamp01((cap - std::abs(wheelRPM2Speed)) / std::max(cap * EaseShare, 0.001f));
}

void Vexo_WheelCollider::ApplyBrakeTorque(float torque) {
    Vexo_CarControllerV4& car = Car();
    if (car.ABS && car.handbrakeInput <= 0.1f) {
        // The torque counts as at most 1 here, so above that the slip alone decides; at the
        // threshold the brake is released altogether. A pulled handbrake skips this, so that it
        // can lock the wheel.
        car.ABSAct = std::abs(wheelHit.forwardSlip) * math::Clamp01(torque) >= car.ABSThreshold;
        torque = car.ABSAct ? 0.0f : torque;
    }
    WheelCollider().brakeTorque = WithDeadBand(torque);
}

void Vexo_WheelCollider::ApplySteering(float steerInput, float angle) {
    const float side = IsOnRight() ? -1.0f : 1.0f;
    // A reference of 6 and a track of 1.5 give radii of 6.75 on the left and 5.25 on the right;
    // the smaller one yields the larger lock.
    const float turningRadius = ackermanSteerReference + side * ackermanTrackWidth / 2.0f;
    const float lock = angle * ackermanWheelBase * std::atan(ackermanWheelBase / turningRadius);
    // Toe is mirrored between the sides and added even with no steering input.
    WheelCollider().steerAngle = (steerInput != 0.0f ? lock * steerInput : 0.0f) + side * toe;
}

} // namespace tolvane
