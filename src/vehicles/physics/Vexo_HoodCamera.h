#pragma once

#include "engine/async/Task.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// Marks the place on a car from which the hood view looks. With a body and a joint of its own it sways with the car.
class Vexo_HoodCamera final : public Vexo_Core {
public:
    /// Switches its body's interpolation off for one step, so that the view doesn't start from a stale pose.
    Task<> FixShake();

private:
    void OnStart() override;
};

} // namespace tolvane
