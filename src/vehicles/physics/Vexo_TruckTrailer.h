#pragma once

#include "engine/physics/Joint.h"
#include "vehicles/physics/Vexo_Core.h"

namespace tolvane {

/// Something that a car tows.
class Vexo_TruckTrailer final : public Vexo_Core {
public:
    Ref<Joint> hitch;

    void DetachTrailer() {
        if (hitch) {
            hitch->SetEnabled(false);
        }
    }
};

} // namespace tolvane
