#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"
#include "shell/loading/RangedProgress.h"

namespace tolvane {

class LoadingScreen;

/// Takes the game from its first frame to the garage: the two gates, the services beside the loading screen's stages,
/// the shaders, and the garage beside the cold-start ad. Only the country gate stops it; any other failure is logged,
/// and the game goes on without what failed. It needs the root scope and the UI manager to be created before it.
class GameInitializer final : public SingletonComponent<GameInitializer> {
public:
    static constexpr float InitializationProgressEnd = 0.3f;
    static constexpr float ShaderWarmupProgressEnd = 0.4f;
    static constexpr float BootStageMinSeconds = 8.0f;

    /// The services have been brought up, or have failed to be.
    static bool Initialized();
    static bool Initializing();

    /// Brings the services up, once for the run. A second caller waits for the first.
    static Task<> InitializeAsync(ProgressSink progress = {});

private:
    void OnCreate() override;
    Task<> BootAsync(Ref<LoadingScreen> loadingScreen);
};

} // namespace tolvane
