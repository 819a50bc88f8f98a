/*
 * Loads the collection of graphics states and builds it batch by batch, reporting progress after
 * each. Failures end in the log so that loading can go on, while a cancellation passes through to
 * the caller.
 */
#include "shell/loading/ShaderWarmup.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace tolvane::ShaderWarmup {
namespace {

Task<> BuildAllAsync(std::shared_ptr<GraphicsStateCollection> states, ProgressSink progress, CountsCallback onCounts,
                     CancellationToken token) {
    const int total = states->StateCount();
    const auto reportCounts = [&] {
        if (onCounts) {
            onCounts(states->BuiltCount(), total);
        }
    };
    reportCounts();
    // Starts at -1, so that a first batch with nothing built still counts as a change from before.
    // With 45 states and full batches the counts go 20, 40, 45.
    for (int lastCompleted = -1; !states->IsBuilt();) {
        co_await WithCancellation(states->BuildAsync(StatesPerBatch), token);
        const int completed = states->BuiltCount();
        // The caller turns away collections with fewer than one state, so the total is never 0
        // here.
        ReportProgress(progress, math::Clamp01(static_cast<float>(completed) / static_cast<float>(total)));
        reportCounts();
        // The same count twice running means that a batch built nothing; without this exit the
        // loop could go on forever.
        if (std::exchange(lastCompleted, completed) == completed) {
            Log::Error("[ShaderWarmup] Warmup stalled at {}/{}; aborting.", completed, total);
            break;
        }
        co_await NextFrame(token);
    }
    reportCounts();
    Log::Info("[ShaderWarmup] Warmed {}/{} PSO states.", states->BuiltCount(), total);
}

} // namespace

Task<> WarmUpAsync(ProgressSink progress, CountsCallback onCounts, CancellationToken token) {
    try {
        const auto states =
            co_await WithCancellation(Resources::LoadAsync<GraphicsStateCollection>(std::string(ResourcePath)), token);
        if (!states) {
            Log::Error("[ShaderWarmup] The collection is missing from the built-in resources at \"{}\".", ResourcePath);
        } else if (states->StateCount() < 1) {
            Log::Info("[ShaderWarmup] Skipped: there is no renderer to build for.");
        } else if (!states->IsBuilt()) {
            co_await BuildAllAsync(states, progress, onCounts, token);
        }
    } catch (const OperationCancelled&) {
        // Caught ahead of the general handler, so that a cancellation isn't logged as a failure
        // and followed by a report of 1.
        throw;
    } catch (const std::exception& error) {
        Log::Error("[ShaderWarmup] Warmup failed: {}", error.what());
    }
    ReportProgress(progress, 1.0f);
}

} // namespace tolvane::ShaderWarmup
