#pragma once

#include "engine/render/internal/LampPass.h"

namespace tolvane {

/// Builds ahead of time what cannot wait for its first use. Surface variants are not among it: each is compiled when a
/// draw first needs it, about a millisecond to link and more when first drawn, and that happens in the first frames of
/// a scene, which its loading screen covers. Building all of them ahead held some 12 MB of compiled code for variants
/// that a drive never draws.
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
