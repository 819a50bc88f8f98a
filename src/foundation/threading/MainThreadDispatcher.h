#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

#include <functional>

namespace tolvane {

/// Hands work from any thread to the main thread, where it starts within a frame, in the order it was queued.
/// Queued work that throws is logged, and the rest goes on.
class MainThreadDispatcher final : public Component {
public:
    /// On the main thread the action runs at once, and what it throws reaches the caller.
    static void Enqueue(std::function<void()> action);
    /// Always queued. `start` begins an operation that may take frames.
    static void EnqueueRoutine(std::function<Task<>()> start);

    /// False on every thread until `InitForRuntime`.
    static bool AmIOnTheMainThreadNow();
    /// Makes the dispatcher, once. The game's start-up calls it; work that was queued before then waits for it.
    static void InitForRuntime();

private:
    void OnFrame() override;
};

} // namespace tolvane
