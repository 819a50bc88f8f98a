#pragma once

#include "engine/async/Task.h"
#include "shell/loading/RangedProgress.h"

#include <string_view>

namespace tolvane {

/// Graphics programs that can be built before their first use would stall a frame.
class GraphicsStateCollection {
public:
    virtual ~GraphicsStateCollection() = default;

    virtual int StateCount() const = 0;
    virtual int BuiltCount() const = 0;
    /// Builds up to that many more, without holding up the frame loop for all of them at once.
    virtual Task<> BuildAsync(int count) = 0;

    bool IsBuilt() const { return BuiltCount() >= StateCount(); }
};

/// Builds the game's GraphicsStateCollection in batches while the loading screen shows.
namespace ShaderWarmup {

inline constexpr std::string_view ResourcePath = "Vulkan_PSO";
inline constexpr int StatesPerBatch = 20;

using CountsCallback = std::function<void(int completed, int total)>;

/// Skipped when the game runs without a renderer. Whatever goes wrong is logged, and the last report is 1; only a
/// cancellation fails it. Either callback may be empty.
Task<> WarmUpAsync(ProgressSink progress, CountsCallback onCounts, CancellationToken token);

} // namespace ShaderWarmup
} // namespace tolvane
