#pragma once

#include "engine/core/Event.h"
#include "vehicles/behaviours/VehicleBehaviourBase.h"

namespace tolvane {

/// Times the car's jumps and pays gold for them. The HUD shows the gold of a jump as it grows.
class AirtimeRewardBehaviour final : public VehicleBehaviourBase {
public:
    Event<> AirStarted;
    Event<float, int> AirTimeChanged; // seconds, gold
    Event<float, int> AirEnded;       // seconds, gold

    /// The car was put back by hand: a jump under way is dropped without pay.
    void NotifyExternalReset() { _airborne = false; }

private:
    bool _airborne = false;
};

} // namespace tolvane
