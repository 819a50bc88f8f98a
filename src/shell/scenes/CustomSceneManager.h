#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"
#include "shell/scenes/SceneType.h"

namespace tolvane {

class LoadingScreen;

/// The only way to change scenes. A switch passes through an empty buffer scene behind the loading screen, so that the
/// garage and the city are never in memory together, and ends with the target scene's loader and music.
/// One runs at a time; a request during it is refused, not queued. Must be kept across scenes.
class CustomSceneManager final : public SingletonComponent<CustomSceneManager> {
public:
    /// The buffer scene's share of the bar up to `sceneStreamProgressEnd`.
    static constexpr float BufferLoadProgressWeight = 0.15f;

    std::string mainMenuSceneName = "MainMenu";
    std::string gameSceneName = "Game";
    std::string loadingBufferSceneName = "EmptySceneForLoading"; // empty skips the buffer
    int bufferFrameDelay = 3;
    std::string gameLoadingDescription = "Loading...";
    std::string menuLoadingDescription = "Loading...";
    float minLoadingDuration = 0.4f;     // s, unscaled
    float loadingAdDwellDuration = 2.5f; // s more on the way to the city, for the loading screen's ad
    float sceneStreamProgressEnd = 0.7f; // the rest of the bar is the loader's
    /// The share of the bar up to `sceneStreamProgressEnd` that fills while a load is padded to its least length.
    static constexpr float PaddingShare = 0.25f;
    /// The same while the music fades out, at the start.
    static constexpr float MusicFadeShare = 0.05f;

    // "Loading or loaded" turns over as a switch begins. "Active now" is false from then until its loader is through,
    // and stays false when the switch fails.

    static bool IsGameSceneLoadingOrLoaded();
    static bool IsMainMenuSceneLoadingOrLoaded();
    static bool IsGameSceneActiveNow();
    static bool IsMainMenuSceneActiveNow();

    bool IsLoading() const { return _isLoading; }

    void LoadGameScene();
    void LoadMainMenuScene();
    void LoadScene(SceneType sceneType);
    /// The bar begins at `progressStart`. A refusal or a failed load is logged, and doesn't fail the task.
    Task<> LoadSceneAsync(SceneType sceneType, std::string description = {}, float progressStart = 0.0f);

private:
    struct Switch {
        SceneType sceneType;
        std::string sceneName;
        Ref<LoadingScreen> loadingScreen;
        float progressStart;
        float streamEnd;
    };

    /// Empty for a scene that can't be switched to.
    std::string ResolveSceneName(SceneType sceneType) const;
    Task<> StreamScenesAsync(Switch plan);
    Task<> RunLoaderAsync(Switch plan);

    bool _isLoading = false;
};

} // namespace tolvane
