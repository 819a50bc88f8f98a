#pragma once

#include "engine/math/Math.h"

namespace tolvane {

/// Counts of one drawn frame, over all its passes.
struct DrawStats {
    int draws = 0;
    int triangles = 0;
    /// Those that the driver transforms: all that a draw's indices reach, however many of them are hidden.
    int vertices = 0;
    /// Tiles of the static shadow maps drawn, as they came into reach: the fine map's and the coarse one's.
    int nearShadowTiles = 0;
    int farShadowTiles = 0;
    int staticShadowTriangles = 0; // of the draws and triangles above, those of the tiles
};

/// Draws flat things, the canvases, into and over the scene. The Renderer owns it, and so it lives and dies with the GL
/// context. It may use texture units 0 and 1 and leave any program, vertex array and blend function behind; every
/// other state that it changes, it puts back. It is called with blending on and with depth writes and face culling off.
class OverlayPass {
public:
    struct SceneView {
        Mat4 viewProjection;
        Vec3 eye;
        std::uint32_t layerMask;
        float farClip;
    };

    virtual ~OverlayPass() = default;

    /// After the scene's transparent surfaces, at the render scale, tested against the scene's depth.
    virtual void DrawInScene(const SceneView& view, DrawStats& stats) = 0;
    /// Last of all, at the screen's full size, with no depth.
    virtual void DrawOnScreen(IVec2 size, DrawStats& stats) = 0;
};

} // namespace tolvane
