#pragma once

#include "engine/async/Task.h"
#include "shell/loading/RangedProgress.h"

namespace tolvane {

/// Brings up the save, the runtime UI and the outside services, in the order in which they need each other, each
/// within its own time limit. It is GameInitializer's to call. An error that it can't go round ends it, and fails the
/// task.
Task<> RunBootstrapAsync(ProgressSink progress);

} // namespace tolvane
