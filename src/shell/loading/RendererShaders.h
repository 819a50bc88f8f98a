#pragma once

#include "shell/loading/ShaderWarmup.h"

namespace tolvane {

/// The shader variants that the renderer has yet to build; none without a renderer. GL belongs to the main thread, so
/// a batch is built there, one variant a frame.
class RendererShaders final : public GraphicsStateCollection, public std::enable_shared_from_this<RendererShaders> {
public:
    int StateCount() const override { return _total; }
    int BuiltCount() const override { return _total - Left(); }
    Task<> BuildAsync(int count) override;

private:
    static int Left();

    int _total = Left();
};

} // namespace tolvane
