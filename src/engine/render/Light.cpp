/*
 * Lists a light in the active set while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/ActiveSet.h"

namespace tolvane {

void Light::OnEnable() {
    ActiveSet<Light>::Add(*this);
}

void Light::OnDisable() {
    ActiveSet<Light>::Remove(*this);
}

} // namespace tolvane
