/*
 * Hands out one set of starting values, loaded at the first call; while none is found, each call
 * looks again.
 */
#include "vehicles/physics/Vexo_InitialSettings.h"

#include "engine/scene/Resources.h"

namespace tolvane {

const Vexo_InitialSettings* Vexo_InitialSettings::Instance() {
    static GameStatic<std::shared_ptr<Vexo_InitialSettings>> instance;
    if (!*instance) {
        instance = Resources::Load<Vexo_InitialSettings>(ResourcePath);
    }
    return instance->get();
}

} // namespace tolvane
