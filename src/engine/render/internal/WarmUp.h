#pragma once

#include "engine/render/internal/LampPass.h"

namespace tolvane {

/// Builds ahead of time what cannot wait for its first use. Surface variants are not among it: each is compiled when a
/// draw first needs it, which costs about a millisecond to link and a few more when it first meets its state, and
/// that happens while the loading screen covers the scene being loaded. Building all of them ahead held some 20 MB of
/// compiled code for variants that a drive never draws.
///
/// What is left is the lamps' pass, whose first use would come in the middle of play, when a light first shines.
class WarmUp {
public:
    /// False when there was none left.
    bool BuildNext(LampPass& lamps);
    int Left() const { return _lampsBuilt ? 0 : 1; }

private:
    gl::Target _target;
    bool _lampsBuilt = false;
};

} // namespace tolvane
