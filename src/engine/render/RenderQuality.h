#pragma once

#include <memory>

namespace tolvane {

/// What the player's graphics settings decide. The renderer reads it anew each frame.
struct RenderQuality {
    /// The scene's size as a share of the screen's; canvases are always drawn at full size.
    float renderScale = 1.0f;
    /// Texels a side for moving shadows. The map of static shadows has 3.5 times as many, up to 3584, over 448 m: at
    /// 1024, a texel of 12.5 cm.
    int shadowResolution = 1024;
    /// Moving shadows are sharp this far from the camera, in metres. Each cascade carries them twice as far again,
    /// more coarsely; all cascades share one map.
    float shadowDistance = 11.0f;
    int shadowCascades = 2;

    /// The settings that the renderer follows. Never null, and shared so that it can be offered as a resource.
    static const std::shared_ptr<RenderQuality>& Current();
};

} // namespace tolvane
