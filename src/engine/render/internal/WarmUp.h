#pragma once

#include "engine/render/internal/SceneDraws.h"

namespace tolvane {

/// Draws a triangle with each of the usual surfaces. Linking a program is not enough: drivers finish compiling it when
/// it first meets a target, its textures and a blend state.
class WarmUp {
public:
    WarmUp();

    /// False when there was none left.
    bool BuildNext(SurfacePrograms& programs);

private:
    std::vector<Surface> _left;
    std::shared_ptr<Texture> _texture;
    Mesh _mesh = Mesh::Plane({1.0f, 1.0f});
    gl::Target _target;
    gl::Target _reflection;
    gl::Target _staticShadows;
    gl::Target _movingShadows;
};

} // namespace tolvane
