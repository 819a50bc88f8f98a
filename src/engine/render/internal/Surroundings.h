#pragma once

#include "engine/render/Atmosphere.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/internal/Gl.h"

namespace tolvane {

struct FrameUniforms;

/// The sky and what glossy surfaces mirror. Both are painted into textures when the atmosphere changes, so that a frame
/// pays one texture read for them.
class Surroundings {
public:
    /// Repaints if need be, with the frame's uniforms already sent.
    void Update(const Atmosphere& atmosphere, const FrameUniforms& frame);
    /// Fills the pixels that nothing opaque has covered.
    void DrawSky(DrawStats& stats);

    GLuint ReflectionTexture() const { return _reflection.ColorTexture(); }
    /// Texels a side of the reflection map.
    static int ReflectionSize(bool indoors);

private:
    struct Painted {
        Atmosphere atmosphere;
        Vec3 skyLight; // stands for the exposure
        float contrast;
    };

    std::optional<Painted> _painted;
    gl::Program _skyProgram;
    gl::Target _sky;
    gl::Target _reflection;
};

} // namespace tolvane
