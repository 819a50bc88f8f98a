#pragma once

#include "engine/async/Task.h"
#include "shell/loading/RangedProgress.h"
#include "shell/scenes/SceneType.h"

namespace tolvane {

/// The last step of a scene switch: it readies the loaded scene behind the loading screen, and opens its first screen.
/// Each switch makes a new one.
class SceneLoaderBase {
public:
    virtual ~SceneLoaderBase() = default;

    virtual SceneType GetSceneType() const = 0;
    virtual Task<> LoadAsync(ProgressSink progress, CancellationToken token) = 0;

protected:
    /// Until the bar is full and has been held for a moment. Ends at once without a loading screen.
    static Task<> WaitForLoadingBarFilledAsync(CancellationToken token);
};

} // namespace tolvane
