#include "vehicles/damage/VehicleEngineDamageBehaviour.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/DamageSettings.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

void VehicleEngineDamageBehaviour::OnPhysicsStep() {
    if (!mainVehicleBehaviour || !mainVehicleBehaviour->vehicleController || !damageReceiver) {
        return;
    }
    Vexo_CarControllerV4& controller = *mainVehicleBehaviour->vehicleController;
    if (damageReceiver->IsImmovable()) {
        gasCap = 0.0f;
        inCut = true;
        controller.throttleInput = controller.throttleCap = 0.0f;
        return;
    }
    const EngineDamageSettings& settings = EngineDamageSettings::Active();
    const float factor = damageReceiver->EngineHealth() < settings.HalfDamagedHealth()
                             ? math::Clamp01(settings.HalfDamagedGasFactor())
                             : 1.0f;
    gasCap = factor;
    AdvanceSputter(1.0f - factor);
    // The controller's frames write the driver's throttle again; the engine sound reads the cap, so a misfire is heard.
    controller.throttleCap = inCut ? 0.0f : gasCap;
    controller.throttleInput = std::min(controller.throttleInput, controller.throttleCap);
}

void VehicleEngineDamageBehaviour::OnDisable() {
    if (mainVehicleBehaviour && mainVehicleBehaviour->vehicleController) {
        mainVehicleBehaviour->vehicleController->throttleCap = 1.0f;
    }
}

void VehicleEngineDamageBehaviour::AdvanceSputter(float severity) {
    if (severity <= 0.0f) {
        inCut = false;
        _phaseTimer = 0.0f;
        return;
    }
    _phaseTimer -= Time::PhysicsStep;
    if (_phaseTimer > 0.0f) {
        return;
    }
    inCut = !inCut;
    // A cut is a misfire that lasts the longer the worse the engine is, an eighth of the period at the usual half
    // cap; the engine runs for the rest of it. Were it cut for as long as it runs, the capped engine would be too
    // weak to reach half its speed on the flat: a limping car is slower and sputters, and still drives.
    constexpr float MisfireShare = 0.25f; // of the period, per unit of severity
    const float cutShare = severity * MisfireShare;
    const float share = inCut ? cutShare : 1.0f - cutShare;
    _phaseTimer = Random::Shared().Range(0.7f, 1.3f) * std::max(0.03f, sputterPeriod * share);
}

} // namespace tolvane
