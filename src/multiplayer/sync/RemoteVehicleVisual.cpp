/*
 * Switches one car between a copy that only looks driven and a car that is simulated here, and
 * translates between the driven car's state and its networked steering and flags. The constructor
 * gathers the car's parts and the rest pose of its wheel models; the other methods work on those
 * references. MakeProxy and MakeLocalSim undo each other's switches, and the flag they set decides
 * whether ApplyFrame does anything. SampleOwnerState is the sending side of the same flags: it
 * reads the controller fields that ApplyFrame writes on a copy.
 */
#include "multiplayer/sync/RemoteVehicleVisual.h"

#include "engine/physics/CastWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "vehicles/behaviours/AirtimeRewardBehaviour.h"
#include "vehicles/behaviours/DriftRewardBehaviour.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/NitroBehaviour.h"
#include "vehicles/behaviours/VehicleKinematicMoverBehaviour.h"
#include "vehicles/behaviours/VehicleKmTracker.h"
#include "vehicles/behaviours/VehicleRespawnBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VehicleEngineDamageBehaviour.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Exhaust.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

// A thousand whole turns; beyond that the angle is wrapped, because a float that keeps growing
// loses the small steps of a frame.
constexpr float SpinLimitDegrees = 360000.0f;

} // namespace

// Has to see the wheel models before the wheels put pivots of their own above them, since
// RepairWheelPivotsAfterActivation tells a new pivot by comparing with the meshes stored here.
// Without a controller the wheels stay empty, and ApplyFrame then drives the exhausts alone.
RemoteVehicleVisual::RemoteVehicleVisual(MainVehicleBehaviour& car)
    : _car(&car),
      _vexo(car.vehicleController),
      _engineDamage(car.Object().GetComponent<VehicleEngineDamageBehaviour>()) {
    for (Vexo_Exhaust* exhaust : car.Object().GetComponentsInChildren<Vexo_Exhaust>(Include::Inactive)) {
        _exhausts.emplace_back(exhaust);
    }
    for (VertexDamagePainter* painter : car.Object().GetComponentsInChildren<VertexDamagePainter>(Include::Inactive)) {
        _damagePainters.emplace_back(painter);
    }
    if (!_vexo) {
        return;
    }
    // The order matters: the first two are the front wheels, the ones that steer.
    _wheels = {_vexo->FrontLeftWheelCollider, _vexo->FrontRightWheelCollider, _vexo->RearLeftWheelCollider,
               _vexo->RearRightWheelCollider};
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        Vexo_WheelCollider* const wheel = _wheels[i].Get();
        if (!wheel) {
            continue;
        }
        _wheelModels[i] = wheel->wheelModel;
        if (const Transform* const model = wheel->wheelModel.Get()) {
            _wheelBaseRotations[i] = _wheelMeshLocalRotations[i] = model->LocalRotation();
            _wheelMeshes[i] = wheel->wheelModel;
            _wheelMeshLocalPositions[i] = model->LocalPosition();
            _wheelVisualCenters[i] = ComputeVisualCenterInParentSpace(*model);
        }
        const CastWheel* const collider = wheel->Object().GetComponent<CastWheel>();
        // The lower bound keeps a tiny or zero radius from making the spin, which divides by it,
        // explode.
        _wheelRadii[i] = collider ? std::max(collider->radius, 0.2f) : 0.35f;
        _isFrontWheel[i] = i < 2;
    }
}

void RemoteVehicleVisual::SetBehaviourEnabled(Component* component, bool enabled) {
    if (component) {
        component->SetEnabled(enabled);
    }
}

// Reads the car without a check, so callers test _car first. Parts that a car lacks are null here
// and are skipped by SetBehaviourEnabled.
void RemoteVehicleVisual::SetGameplayBehavioursEnabled(bool enabled) {
    MainVehicleBehaviour& car = *_car;
    for (Component* part : std::initializer_list<Component*>{
             car.vehicleRespawnBehaviour.Get(), car.kmTracker.Get(), car.nitroBehaviour.Get(),
             car.driftRewardBehaviour.Get(), car.airtimeRewardBehaviour.Get(), car.vehicleKinematicMoverBehaviour.Get(),
             car.damageReceiver.Get(), _engineDamage.Get()}) {
        SetBehaviourEnabled(part, enabled);
    }
    for (const Ref<VertexDamagePainter>& painter : _damagePainters) {
        SetBehaviourEnabled(painter.Get(), enabled);
    }
}

void RemoteVehicleVisual::MakeProxy() {
    if (!_car) {
        return;
    }
    _isProxy = true;
    if (_vexo) {
        _vexo->canControl = false;
        _vexo->externalController = true;
        _vexo->SetEnabled(false);
    }
    // Kinematic and without gravity or interpolation, the body leaves the pose to whoever places
    // the copy.
    if (RigidBody* const body = _car->rigidbody.Get()) {
        body->interpolate = false;
        body->useGravity = false;
        body->SetKinematic(true);
    }
    for (const Ref<Vexo_WheelCollider>& wheel : _wheels) {
        if (!wheel) {
            continue;
        }
        wheel->SetEnabled(false);
        wheel->drawSkid = false;
        SetBehaviourEnabled(wheel->Object().GetComponent<CastWheel>(), false);
        // A disabled wheel hides its model; a copy shows it and turns it itself.
        if (wheel->wheelModel && !wheel->wheelModel->Object().IsActive()) {
            wheel->wheelModel->Object().SetActive(true);
        }
    }
    SetGameplayBehavioursEnabled(false);
    // World triggers that look for the player's car pass it by.
    _car->Object().SetTag({});
}

// The reverse of MakeProxy, part by part: tag, wheels, body, controller, gameplay behaviours. Once
// _isProxy is false, ApplyFrame returns at once, so networked values no longer overwrite the
// controller that now simulates the car.
void RemoteVehicleVisual::MakeLocalSim() {
    if (!_car) {
        return;
    }
    _isProxy = false;
    _car->Object().SetTag(MainVehicleBehaviour::Tag);
    for (const Ref<Vexo_WheelCollider>& wheel : _wheels) {
        if (wheel) {
            wheel->SetEnabled(true);
            wheel->drawSkid = true;
            SetBehaviourEnabled(wheel->Object().GetComponent<CastWheel>(), true);
        }
    }
    if (RigidBody* const body = _car->rigidbody.Get()) {
        body->SetKinematic(false);
        body->useGravity = true;
        body->interpolate = true;
    }
    if (_vexo) {
        _vexo->SetEnabled(true);
        _vexo->externalController = false;
        _vexo->canControl = true;
        _vexo->StartEngine(true);
    }
    SetGameplayBehavioursEnabled(true);
}

void RemoteVehicleVisual::ApplyFrame(float signedSpeedKmh, int steer, std::uint8_t flags, float deltaTime) {
    // A single NaN let through here would stay in _wheelSpinDegrees for good, as each frame adds
    // to it and the wrap below never catches a NaN.
    if (!_isProxy || !_car || !std::isfinite(signedSpeedKmh) || !std::isfinite(deltaTime)) {
        return;
    }
    steer = std::clamp(steer, -100, 100);
    const float speed = std::abs(signedSpeedKmh);
    if (Vexo_CarControllerV4* const controller = _vexo.Get()) {
        const bool engineOn = (flags & NetworkVehicle::FlagEngineOn) != 0;
        const bool braking = (flags & NetworkVehicle::FlagBrake) != 0;
        controller->speed = speed;
        controller->engineRunning = engineOn;
        controller->brakeInput = braking ? 1.0f : 0.0f;
        // The speed has no sign here, so a car in reverse shows throttle as well.
        controller->throttleInput = engineOn && !braking && speed > 3.0f ? 1.0f : 0.0f;
        controller->steerInput = static_cast<float>(steer) / 100.0f;
        // Rises evenly with speed and stays at the maximum from 220 km/h: 110 km/h gives 900 +
        // 5600 * 0.5 = 3700.
        controller->engineRPM = engineOn ? IdleRpm + (MaxVisualRpm - IdleRpm) * std::min(1.0f, speed / 220.0f) : 0.0f;
    }
    const bool nitro = (flags & NetworkVehicle::FlagNitro) != 0;
    for (const Ref<Vexo_Exhaust>& exhaust : _exhausts) {
        if (exhaust) {
            exhaust->nitroActive = nitro;
        }
    }

    // One radius serves all four wheels, so that they turn together.
    _wheelSpinDegrees += signedSpeedKmh / 3.6f / _wheelRadii[0] * math::RadToDeg * deltaTime;
    if (_wheelSpinDegrees < -SpinLimitDegrees || _wheelSpinDegrees > SpinLimitDegrees) {
        // Whole turns drop out, so the wheels show no jump; fmod keeps the sign for a car that
        // rolls backwards.
        _wheelSpinDegrees = std::fmod(_wheelSpinDegrees, 360.0f);
    }
    // Steering of 50 percent turns the front wheels by 17.5 degrees.
    const float steerDegrees = static_cast<float>(steer) / 100.0f * MaxSteerDegrees;
    const Quat spin = math::AngleAxis(_wheelSpinDegrees, math::Right);
    const Quat turn = math::AngleAxis(steerDegrees, math::Up);
    for (std::size_t i = 0; i < _wheelModels.size(); ++i) {
        if (!_wheelModels[i]) {
            continue;
        }
        // The rightmost rotation acts first: the wheel spins about its own axle and is then turned
        // with it. In the other order the steered axle would itself swing round as the wheel
        // rolls.
        _wheelModels[i]->SetLocalRotation(_isFrontWheel[i] ? _wheelBaseRotations[i] * turn * spin
                                                           : _wheelBaseRotations[i] * spin);
        if (_isFrontWheel[i] && _wheels[i]) {
            if (CastWheel* const collider = _wheels[i]->Object().GetComponent<CastWheel>()) {
                collider->steerAngle = steerDegrees;
            }
        }
    }
}

// Uses the centres and local poses stored by the constructor, because by now the wheel may have
// moved its mesh under a new parent.
void RemoteVehicleVisual::RepairWheelPivotsAfterActivation() {
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        if (!_wheels[i] || !_wheelMeshes[i]) {
            continue;
        }
        Transform* const current = _wheels[i]->wheelModel.Get();
        if (current && current != _wheelMeshes[i].Get()) {
            // The wheel put a pivot of its own above the mesh when it started: that pivot turns, centred on the mesh.
            current->SetLocalPose({_wheelVisualCenters[i], math::Identity});
            // Taking the centre off the mesh's position cancels the pivot's offset, so nothing
            // visibly moves: with the mesh at x = 0.8 and its centre at 0.9, the pivot goes to 0.9
            // and the mesh to -0.1 below it.
            _wheelMeshes[i]->SetLocalPose(
                {_wheelMeshLocalPositions[i] - _wheelVisualCenters[i], _wheelMeshLocalRotations[i]});
            _wheelModels[i] = _wheels[i]->wheelModel;
            // The mesh keeps its own rotation below the pivot, so the pivot starts from none; the
            // old base rotation would count twice.
            _wheelBaseRotations[i] = math::Identity;
        } else {
            _wheelModels[i] = _wheelMeshes[i];
        }
    }
}

// Both results are set to zero first, so a car without a controller reports neither steering nor
// flags. Each early return further down leaves the flags found so far in place.
void RemoteVehicleVisual::SampleOwnerState(const MainVehicleBehaviour& car, std::int8_t& steer, std::uint8_t& flags) {
    steer = 0;
    flags = 0;
    const Vexo_CarControllerV4* const controller = car.vehicleController.Get();
    if (!controller) {
        return;
    }
    const float input = std::isfinite(controller->steerInput) ? controller->steerInput : 0.0f;
    // Rounded to whole percent, -0.456 becomes -46. The clamp comes before the cast because a
    // larger input would not fit the signed byte.
    steer = static_cast<std::int8_t>(std::clamp(std::nearbyint(input * 100.0f), -100.0f, 100.0f));
    if (controller->brakeInput > 0.3f) {
        flags |= NetworkVehicle::FlagBrake;
    }
    if (controller->engineRunning) {
        flags |= NetworkVehicle::FlagEngineOn;
    }
    if (controller->direction < 0) {
        flags |= NetworkVehicle::FlagReverse;
    }
    if (!controller->isGrounded) {
        flags |= NetworkVehicle::FlagAirborne;
    }
    if (controller->boostInput > 0.5f || (car.nitroBehaviour && car.nitroBehaviour->IsActive())) {
        flags |= NetworkVehicle::FlagNitro;
    }
    const RigidBody* const body = car.rigidbody.Get();
    // In reverse the velocity points away from the nose, close to 180 degrees, which the slip test
    // would take for a drift.
    if (!body || controller->direction < 0) {
        return;
    }
    const Vec3 velocity = body->Velocity();
    const Vec3 flatVelocity{velocity.x, 0.0f, velocity.z};
    const Vec3 forward = car.GetTransform().Forward();
    const Vec3 flatForward{forward.x, 0.0f, forward.z};
    // Slow movement has no steady direction, and a nose pointing almost straight up or down has no
    // usable heading, so neither is measured.
    if (!math::IsFinite(flatVelocity) || math::LengthSquared(flatVelocity) <= DriftMinSpeedMs * DriftMinSpeedMs ||
        math::LengthSquared(flatForward) <= 0.0001f) {
        return;
    }
    // The slip angle lies between heading and travel on the ground plane. At 10 m/s forward, 3 m/s
    // sideways is about 16.7 degrees and a drift, while 2 m/s is about 11.3 and is not.
    if (std::abs(math::SignedAngle(flatForward, flatVelocity, math::Up)) > DriftSlipAngleDegrees) {
        flags |= NetworkVehicle::FlagDrift;
    }
}

// A model without a parent keeps the centre in world space, which is then its parent space.
Vec3 RemoteVehicleVisual::ComputeVisualCenterInParentSpace(const Transform& model) {
    const Vec3 centre = Vexo_GetBounds::GetBoundsCenter(model);
    const Transform* const parent = model.Parent();
    return parent ? parent->InverseTransformPoint(centre) : centre;
}

} // namespace tolvane
