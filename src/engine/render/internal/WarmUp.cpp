#include "engine/render/internal/WarmUp.h"

namespace tolvane {

bool WarmUp::BuildNext(LampPass& lamps) {
    if (_lampsBuilt) {
        return false;
    }
    // Drivers finish compiling a program when it first meets a target and a blend state, not when it is linked.
    _target.Resize(IVec2(64), gl::Target::Planes::ColorAndDepth);
    lamps.WarmUp(_target);
    _lampsBuilt = true;
    return true;
}

} // namespace tolvane
