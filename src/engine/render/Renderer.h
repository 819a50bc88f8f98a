#pragma once

#include "engine/render/Image.h"
#include "engine/render/OverlayPass.h"

#include <memory>
#include <vector>

namespace tolvane {

class Drawable;

/// Draws the main camera's view and the canvases into the current GL context, which must outlive it. The Host owns it;
/// the game runs the same without one.
class Renderer {
public:
    Renderer();
    ~Renderer();

    /// The one that exists, or null.
    static Renderer* Current();

    /// Draws a frame of the screen's size into the context's own framebuffer, and returns while the driver's threads
    /// may still be drawing it.
    void Draw();
    /// Draws the screen with the scene of the last call under the canvases as they are now, then sends this moment's
    /// scene, which the next call shows: the driver's threads finish one scene while they take in the next. Returns
    /// while they may still be drawing. A call after Draw shows Draw's scene again.
    void DrawAhead();
    /// Waits until everything sent has been drawn.
    void Finish();
    /// What Draw has just drawn.
    Image ReadScreen() const;

    /// Of the last frame, with its shadow passes.
    const DrawStats& Stats() const;

    /// A tool for measuring: whether each draw of the main view put a pixel on screen, and those left out as hidden
    /// behind something. Each is sent again on its own after the frame, which makes a frame much slower.
    struct SeenDraw {
        const Drawable* drawable = nullptr;
        int triangles = 0;
        bool seen = false;
        bool culled = false; // left out of the frame as hidden
    };
    void MeasureSeen(bool on);
    /// Of the last frame drawn while measuring.
    const std::vector<SeenDraw>& LastSeen() const;

    /// Builds one more of the usual shader variants, so that its first use does not stall a frame. False once all are.
    bool WarmUpNextShader();
    int ShadersLeftToWarmUp() const;
    /// Frees the shader variants that were compiled at a draw rather than ahead, for when a scene has gone: each holds
    /// over a megabyte of the driver's memory. Those that the next scene draws are compiled again at its first draws.
    void ReleaseSceneShaders();
    /// How many shader variants of the scene's surfaces are compiled now.
    int SceneShaderCount() const;

private:
    class Passes;
    std::unique_ptr<Passes> _passes;
};

} // namespace tolvane
