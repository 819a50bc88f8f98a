/*
 * Keeps enabled occluders in the active set and takes disabled ones out.
 */
#include "engine/render/Occluder.h"

#include "engine/render/ActiveSet.h"

namespace tolvane {

void Occluder::OnEnable() {
    ActiveSet<Occluder>::Add(*this);
}

void Occluder::OnDisable() {
    ActiveSet<Occluder>::Remove(*this);
}

} // namespace tolvane
