#pragma once

#include "engine/render/Image.h"
#include "engine/render/OverlayPass.h"

#include <memory>

namespace tolvane {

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
    /// Waits until everything sent has been drawn.
    void Finish();
    /// What Draw has just drawn.
    Image ReadScreen() const;

    /// Of the last frame, with its shadow passes.
    const DrawStats& Stats() const;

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
