#pragma once

#include "engine/render/OverlayPass.h"
#include "engine/render/internal/Gl.h"

#include <vector>

namespace tolvane {

class Light;
class View;

/// Adds the local lights to the opaque scene, each over the part of the screen that it can reach. That keeps lights out
/// of the surface shaders, where every pixel of a road would pay for one headlight.
class LampPass {
public:
    /// Leaves the target bound with its depth.
    void Draw(const View& view, std::uint32_t layerMask, const gl::Target& target, DrawStats& stats);
    /// Has the shader compiled by drawing over the target.
    void WarmUp(const gl::Target& target);

private:
    struct Lamp {
        const Light* light;
        float range;
        Vec4 screenArea; // lowest and highest corner, -1..1
        float importance;
    };

    void Begin(const gl::Target& target);
    void Choose(const View& view, std::uint32_t layerMask);

    gl::Program _program;
    GLint _lampUniform = -1;
    std::vector<Lamp> _lamps;
};

} // namespace tolvane
