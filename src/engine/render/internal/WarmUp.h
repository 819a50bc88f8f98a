#pragma once

#include "engine/render/internal/LampPass.h"
#include "engine/render/internal/SceneDraws.h"

namespace tolvane {

/// Draws a triangle with each surface that is usual in the open, where a stall is felt most. Linking a program is not
/// enough: drivers finish compiling it when it first meets a target, its textures and a blend state.
class WarmUp {
public:
    WarmUp();

    /// False when there was none left.
    bool BuildNext(SurfacePrograms& programs, LampPass& lamps);
    int Left() const { return static_cast<int>(_left.size()); }

private:
    struct Job {
        Surface surface;
        std::size_t copies;
    };

    std::vector<Job> _left;
    std::vector<std::shared_ptr<Texture>> _textures;
    Mesh _mesh = Mesh::Plane({1.0f, 1.0f});
    gl::Target _target;
    gl::Target _reflection;
    gl::Target _staticShadows;
    gl::Target _movingShadows;
};

} // namespace tolvane
