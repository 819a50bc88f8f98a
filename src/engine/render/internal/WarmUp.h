#pragma once

#include "engine/render/internal/LampPass.h"
#include "engine/render/internal/SceneDraws.h"

namespace tolvane {

/// Builds ahead of time the shaders whose first use falls in the middle of play, where a stall is felt most: those of
/// effects, which first show when a coin is taken, nitro fires or a car crashes, and the lamps' pass. Drivers finish
/// compiling a program only when it first meets a target, its textures and a blend state, so each is drawn once.
///
/// The surfaces of a scene are not among them. Each variant is compiled when a draw first needs it, about a millisecond
/// to link and more when first drawn, in the first frames of the scene, which its loading screen covers. Building all
/// the usual ones ahead held some 12 MB of compiled code for variants that a drive never draws.
class WarmUp {
public:
    WarmUp();

    /// False when there was none left.
    bool BuildNext(SurfacePrograms& programs, LampPass& lamps);
    int Left() const { return static_cast<int>(_left.size()) + (_lampsBuilt ? 0 : 1); }

private:
    struct Job {
        Surface surface;
        std::size_t copies;
    };

    void BindTargets();

    std::vector<Job> _left;
    std::vector<std::shared_ptr<Texture>> _textures;
    Mesh _mesh = Mesh::Plane({1.0f, 1.0f});
    gl::Target _target;
    bool _lampsBuilt = false;
};

} // namespace tolvane
