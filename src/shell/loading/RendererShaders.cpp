/*
 * Builds one variant a frame until the batch or the remaining work runs out. The remainder is read
 * anew each round and is 0 without a renderer, so the renderer is never used after it has gone.
 */
#include "shell/loading/RendererShaders.h"

#include "engine/async/Wait.h"
#include "engine/render/Renderer.h"

namespace tolvane {

Task<> RendererShaders::BuildAsync(int count) {
    for (; count > 0 && Left() > 0; --count) {
        Renderer::Current()->WarmUpNextShader();
        co_await NextFrame();
    }
}

int RendererShaders::Left() {
    const Renderer* renderer = Renderer::Current();
    return renderer ? renderer->ShadersLeftToWarmUp() : 0;
}

} // namespace tolvane
