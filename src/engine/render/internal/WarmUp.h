#pragma once

#include "engine/render/internal/LampPass.h"
#include "engine/render/internal/SceneDraws.h"

namespace tolvane {

/// Draws a triangle with each surface that is usual in the open, where a stall is felt most. Linking a program is not
/// enough: drivers finish compiling it when it first meets a target, its textures and a blend state.
class WarmUp {
public:
    /// Texels a side of the maps that the scene's surfaces read. The driver builds a shader's code for the sizes of
    /// the textures it reads too (a side that is a power of two wraps more cheaply), so stand-ins of other sizes would
    /// leave each shader to be built again at its first draw in the scene.
    struct MapSizes {
        int nearShadows = 0;
        int farShadows = 0;
        int movingShadows = 0;
        int reflection = 0;
    };

    WarmUp();

    /// False when there was none left. Once none is, the stand-in maps are freed.
    bool BuildNext(SurfacePrograms& programs, LampPass& lamps, const MapSizes& sizes);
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
    gl::Target _farShadows;
    gl::Target _movingShadows;
};

} // namespace tolvane
