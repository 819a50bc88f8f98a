#include "engine/async/Wait.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

constexpr float Step = Time::PhysicsStep;

void BlowOff(SoundSource& source) {
    source.clip = Vexo_Core::RandomClip(Vexo_Core::Settings().blowoutClip);
    source.Play();
}

} // namespace

void Vexo_CarControllerV4::StartEngine(bool instantStart) {
    if (instantStart) {
        fuelInput = 1.0f;
        engineRunning = true;
    } else if (!engineRunning) {
        StartEngineDelayed().Forget();
    }
}

Task<> Vexo_CarControllerV4::StartEngineDelayed() {
    PlayOnce(Object(), {"Engine Start AudioSource", engineSoundPosition, 1.0f, 10.0f, 1.0f, engineStartClip});
    co_await Delay(1.0f, Lifetime());
    StartEngine(true);
}

void Vexo_CarControllerV4::KillEngine() {
    fuelInput = 0.0f;
    engineRunning = false;
}

void Vexo_CarControllerV4::SetEngine(bool state) {
    if (state) {
        StartEngine();
    } else {
        KillEngine();
    }
}

void Vexo_CarControllerV4::OverrideRPM(float targetRPM) {
    engineRPM = engineRPMRaw = targetRPM;
    overridingEngineRPM = true;
}

Vexo_CarControllerV4::TorqueFigures Vexo_CarControllerV4::CurrentTorqueFigures() const {
    return {maxEngineTorque, maxEngineTorqueAtRPM, minEngineRPM, maxEngineRPM};
}

void Vexo_CarControllerV4::ReCreateEngineTorqueCurve() {
    engineTorqueCurve.keys.clear();
    engineTorqueCurve.AddKey({minEngineRPM, maxEngineTorque * 0.75f});
    engineTorqueCurve.AddKey({maxEngineTorqueAtRPM, maxEngineTorque});
    engineTorqueCurve.AddKey({maxEngineRPM, maxEngineTorque / 1.5f});
    _torqueFigures = CurrentTorqueFigures();
}

// Taken unsigned, a car rolling back down a ramp in first gear with a light foot on the pedal counted as one driving up
// it: the clutch closed as though the wheels had caught up with the engine, the wheels wound the engine up, and the
// gearbox changed up, into fifth at 100 km/h backwards, where the engine had no pull left to stop it.
float Vexo_CarControllerV4::PoweredWheelRPM() const {
    const float way = direction < 0 ? -1.0f : 1.0f;
    float sum = 0.0f;
    for (const Ref<Vexo_WheelCollider>& wheel : AllWheelColliders()) {
        sum += wheel->canPower ? way * wheel->WheelCollider().Rpm() : 0.0f;
    }
    return sum / static_cast<float>(std::max(poweredWheels, 1));
}

float Vexo_CarControllerV4::GearedSpeed() const {
    const float way = direction < 0 ? -1.0f : 1.0f;
    return way * LocalVelocity().z < 0.0f ? 0.0f : speed;
}

/// The throttle pulls the engine through the slipping clutch, and the wheels pull it through the engaged one.
void Vexo_CarControllerV4::UpdateEngineSpeed() {
    if (overridingEngineRPM) {
        return;
    }
    const float idle = speed < IdleSpeed ? minEngineRPM : 0.0f;
    const float byThrottle = (maxEngineRPM - idle) * math::Clamp01(clutchInput * throttleInput);
    // Wheels turning against the gear hold the engine down to its idle, as stationary ones do.
    const float byWheels =
        (1.0f - clutchInput) * finalRatio * std::max(PoweredWheelRPM(), 0.0f) * CurrentGear().maxRatio;
    // Above walking pace the wheels carry the engine and idle isn't added; but while the clutch is open for a change
    // nothing does, and a running engine still doesn't fall under its idle.
    float target = fuelInput * std::max(idle + byThrottle + byWheels, minEngineRPM);
    if (changingGear && _changingTo >= 0 && _changingTo < currentGear) {
        // A change down blips the engine up to the revs of the lower gear, so that the clutch closes on an engine
        // that is already there.
        target = std::max(target, fuelInput * clutchInput * RoadRPM(_changingTo));
    }

    const float revs = math::Clamp01(engineRPM / std::max(maxEngineRPM, 0.001f));
    const float smoothTime = (engineInertia + engineInertia * clutchInput / 5.0f) *
                             (1.0f + (math::Clamp(clutchInput, 0.75f, 1.0f) - 1.0f) * revs) * 0.75f;
    float velocity = 0.0f; // from rest in every step; the inertias are tuned to that
    // The wheels drive the engine past its maximum when nitro or a slope pushes the car beyond what the engine can
    // pull; the engine stays on its limiter then, and so does its reading.
    engineRPMRaw = math::Clamp(math::SmoothDamp(engineRPMRaw, target, velocity, smoothTime, Step), 0.0f, maxEngineRPM);
    engineRPM = math::Lerp(engineRPM, engineRPMRaw, Step * math::Clamp(1.0f - clutchInput, 0.25f, 1.0f) * 25.0f);
}

/// The share of the engine's torque that the pedal gives. The throttle plate opens progressively: the first part of
/// its travel passes most of the air, and the rest the last of it. What that air is worth depends on the revs: the
/// plate and the engine's draw stand in series, so a slowly turning engine, drawing little, is already nearly filled by
/// a plate part open, and one near its limit only by one wide open. Taken straight, half a trigger gave half the torque
/// at the low revs at which a gentle foot drives, a fifth of the engine's power; by the plate alone, 0.3 of a trigger
/// held a car still on the steep end of a stunt ramp.
float Vexo_CarControllerV4::ThrottleOpening() const {
    // The engine's draw at its limit, in plates wide open: at about a quarter of its limit it draws what a wide-open
    // plate passes.
    constexpr float DrawAtLimit = 3.75f;
    const float plate = 1.0f - math::Square(1.0f - math::Clamp01(throttleInput));
    if (plate <= 0.0f) {
        return 0.0f;
    }
    const float draw = DrawAtLimit * math::Clamp01(std::max(engineRPM, minEngineRPM) / std::max(maxEngineRPM, 1.0f));
    const auto filled = [draw](float opening) { return opening / std::sqrt(opening * opening + draw * draw); };
    return math::Clamp01(filled(plate) / filled(1.0f));
}

/// A light foot on the pedal and a gear engaged hold a car that its engine can't pull up a slope: turned back against
/// the gear, the engine stalls or its converter locks, and the car stands or creeps back at a walk, as a real one does.
/// The pull is the engine's; the hold is its drivetrain's, and comes through the powered wheels' brakes. Without it a
/// car on a ramp with a tenth of the trigger down rolled back faster and faster, to 30 km/h in 20 s and more. From a
/// quarter of the pedal's travel the engine pulls every car up the stunt park's ramps by itself, and the hold fades out
/// by half of it: a car backing off from a wall and pressed on again rolls as before.
float Vexo_CarControllerV4::GearHold() const {
    constexpr float FullHoldRPM = 2.0f; // at the wheels, rolling back: about a quarter of a km/h
    constexpr float FirmFoot = 0.25f;   // of the pedal's travel, up to which the hold is whole
    constexpr float PullingFoot = 0.5f; // and from which there is none
    if (!IsDriven() || throttleInput <= 0.0f || direction == 0 || changingGear) {
        return 0.0f;
    }
    const float light = math::Clamp01((PullingFoot - throttleInput) / (PullingFoot - FirmFoot));
    return light * (1.0f - clutchInput) * math::Clamp01(-PoweredWheelRPM() / FullHoldRPM);
}

void Vexo_CarControllerV4::CommandWheels() {
    const float held = GearHold();
    const float opening = ThrottleOpening();
    const float driveTorque = opening * (1.0f - clutchInput) * static_cast<float>(direction) * (1.0f + boostInput) *
                              engineTorqueCurve.Evaluate(engineRPM) * CurrentGear().maxRatio * finalRatio /
                              static_cast<float>(std::max(poweredWheels, 1));
    for (const Ref<Vexo_WheelCollider>& wheel : AllWheelColliders()) {
        if (wheel->canPower) {
            wheel->ApplyMotorTorque(driveTorque * wheel->powerMultiplier);
        } else {
            wheel->WheelCollider().motorTorque = 0.0f;
        }
        wheel->ApplySteering(wheel->canSteer ? steerInput * wheel->steeringMultiplier : 0.0f, steerAngle);
        CommandBrake(*wheel, held);
    }
}

void Vexo_CarControllerV4::CommandBrake(Vexo_WheelCollider& wheel, float held) const {
    if (handbrakeInput > 0.5f) {
        if (wheel.canHandbrake) {
            wheel.ApplyBrakeTorque(handbrakeInput * brakeTorque * wheel.handbrakeMultiplier);
        }
    } else if (brakeInput >= 0.05f) {
        if (wheel.canBrake) {
            wheel.ApplyBrakeTorque(brakeInput * brakeTorque * wheel.brakingMultiplier);
        }
    } else if (_parked && IsDriven() && speed < StandingSpeed) {
        // The lamps stay dark: no pedal is down. A parked car that something shoves harder rolls until it stands.
        if (wheel.canBrake) {
            wheel.ApplyBrakeTorque(brakeTorque * wheel.brakingMultiplier);
        }
    } else if (held > 0.0f && wheel.canPower) {
        wheel.ApplyBrakeTorque(held * brakeTorque * wheel.brakingMultiplier);
    } else if (!ESPAct) {
        wheel.WheelCollider().brakeTorque = 0.0f;
    }
    if (!wheel.canBrake) {
        wheel.WheelCollider().brakeTorque = 0.0f;
    }
}

void Vexo_CarControllerV4::UpdateTurbo() {
    constexpr float FullBoost = 30.0f;
    if (!useTurbo) {
        return;
    }
    CreateBoostSources();
    const float demand = std::pow(throttleInput, 10.0f) + std::pow(engineRPM / std::max(maxEngineRPM, 0.001f), 10.0f);
    turboBoost = math::Lerp(turboBoost, math::Clamp01(demand) * FullBoost, Step * 10.0f);
    if (turboBoost >= 25.0f && turboBoost < FullBoost * turboSound->volume && !blowSound->IsPlaying()) {
        BlowOff(*blowSound);
    }
    const float level = turboBoost / FullBoost;
    turboSound->volume = math::Lerp(turboSound->volume, level, Step * 5.0f);
    turboSound->pitch = math::Lerp(math::Clamp(turboSound->pitch, 2.0f, 3.0f), level * 2.0f, Step * 5.0f);
}

void Vexo_CarControllerV4::UpdateNOS() {
    if (!useNOS) {
        return;
    }
    CreateBoostSources();
    if (boostInput >= 0.8f && throttleInput >= 0.8f && NoS > 5.0f) {
        NoS -= NoSConsumption * Step;
        NoSRegenerateTime = 0.0f;
        if (!NOSSound->IsPlaying()) {
            NOSSound->Play();
        }
        return;
    }
    if (NoS < 100.0f && NoSRegenerateTime >= 3.0f) {
        NoS += NoSConsumption / 1.5f * Step;
    }
    NoSRegenerateTime += Step;
    if (NOSSound->IsPlaying()) {
        NOSSound->Stop();
        BlowOff(*blowSound);
    }
}

void Vexo_CarControllerV4::UpdateFuel() {
    if (useFuelConsumption) {
        fuelTank = math::Clamp(fuelTank - engineRPM / 10000.0f * fuelConsumptionRate * Step, 0.0f, fuelTankCapacity);
        fuelInput = fuelTank > 0.0f ? fuelInput : 0.0f;
    }
}

void Vexo_CarControllerV4::UpdateEngineHeat() {
    if (!useEngineHeat) {
        return;
    }
    engineHeat += engineRPM / 10000.0f * engineHeatRate * Step;
    if (engineHeat > engineCoolingWaterThreshold) {
        engineHeat -= engineCoolRate * Step;
    }
    engineHeat = math::Clamp(engineHeat - engineCoolRate / 10.0f * Step, 15.0f, 120.0f);
}

} // namespace tolvane
