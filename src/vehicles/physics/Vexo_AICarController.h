#pragma once

#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_Events.h"

namespace tolvane {

/// Marks a car that something other than a player drives, so that the scene manager lists it all the same.
class Vexo_AICarController : public Vexo_Core {
protected:
    void OnEnable() override { Vexo_Events::OnVexoAISpawned(*this); }
    void OnDisable() override { Vexo_Events::OnVexoAIDestroyed(*this); }
};

} // namespace tolvane
