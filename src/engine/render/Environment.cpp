/*
 * Keeps the enabled environments in a set and hands out the atmosphere of its last one, or a
 * static default while it is empty.
 */
#include "engine/render/Environment.h"

#include "engine/render/ActiveSet.h"

namespace tolvane {

const Atmosphere& Environment::Current() {
    static const Atmosphere Afternoon;
    const auto enabled = ActiveSet<Environment>::All();
    return enabled.empty() ? Afternoon : enabled.back()->atmosphere;
}

void Environment::OnEnable() {
    ActiveSet<Environment>::Add(*this);
}

void Environment::OnDisable() {
    ActiveSet<Environment>::Remove(*this);
}

} // namespace tolvane
