#pragma once

#include "vehicles/behaviours/VehicleBehaviourBase.h"

namespace tolvane {

class VehicleDamageReceiver;

/// What a worn engine does to the throttle: below the impaired health of `EngineDamageSettings` it is capped and the
/// engine sputters, cutting out for a moment every `sputterPeriod`; a dead engine gives no throttle at all. Runs before
/// the car's own step, so that the engine sees the capped throttle.
class VehicleEngineDamageBehaviour final : public VehicleBehaviourBase {
public:
    Ref<VehicleDamageReceiver> damageReceiver;
    float sputterPeriod = 0.5f; // s
    float gasCap = 1.0f;        // the throttle's cap now
    bool inCut = false;         // the engine has cut out

    int ExecutionOrder() const override { return -10; }

private:
    void OnPhysicsStep() override;
    /// Gives the engine its whole throttle back.
    void OnDisable() override;
    void AdvanceSputter(float severity);

    float _phaseTimer = 0.0f; // s left in the phase
};

} // namespace tolvane
