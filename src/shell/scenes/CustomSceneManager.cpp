/*
 * Carries out a scene switch as one coroutine, `LoadSceneAsync`, from the request to the target
 * scene's music. It first marks the switch as begun and shows the loading screen, then streams the
 * scenes in `StreamScenesAsync` and hands the rest of the bar to the scene's loader in
 * `RunLoaderAsync`. The steps share a `Switch` plan with the limits of the bar, and each fills its
 * own stretch of it. The static queries read a state kept outside the component, which changes
 * once when a switch begins and again when it succeeds.
 */
#include "shell/scenes/CustomSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "foundation/resources/ResourceObjectCleaner.h"
#include "gameplay/minimap/MinimapManager.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/audio/MusicManager.h"
#include "shell/loading/LoadingScreen.h"
#include "shell/scenes/GameSceneLoader.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {
namespace {

// The two values differ during a switch and after a failed one; they agree again once the loader
// is through.
struct SceneState {
    SceneType loadingOrLoaded = SceneType::Starter;
    SceneType activeNow = SceneType::Starter;
};

GameStatic<SceneState> sceneState;

// Null means that the scene has no loader of its own; `RunLoaderAsync` then fills the bar by
// itself.
std::unique_ptr<SceneLoaderBase> ResolveLoader(SceneType sceneType) {
    switch (sceneType) {
    case SceneType::Game:
        return std::make_unique<GameSceneLoader>();
    case SceneType::MainMenu:
        return std::make_unique<MainMenuSceneLoader>();
    default:
        return nullptr;
    }
}

// Returns null when there is no UI or no such screen. The load goes on regardless, so whoever uses
// the result has to check it.
Ref<LoadingScreen> ShowLoadingScreen(SceneType sceneType, const std::string& description, float progressStart) {
    const auto ui = GameUIManager::Instance();
    if (!ui) {
        Log::Warning("[SceneManager] No GameUIManager available; loading without a loading screen.");
        return {};
    }
    const Ref<LoadingScreen> screen = ui->GetScreen<LoadingScreen>();
    // The last loader's screen becomes the active one only when it has faded in; until then this one is on its way out.
    if (screen && ui->ActiveScreen().screen == screen.Get() && screen->ShowingOrShown()) {
        screen->SetProgress(progressStart, math::Approximately(progressStart, 0.0f));
        // An empty description leaves the text of a screen that is already up as it was.
        if (!description.empty()) {
            screen->SetDescription(description);
        }
        screen->SetBackground(sceneType);
    } else if (screen) {
        ui->SwitchScreen(screen, false, LoadingScreen::LoadingArgs{description, progressStart, sceneType});
    }
    return screen;
}

// Turns a step's own 0 to 1 into the stretch `from` to `to` of the whole bar. Without a screen the
// reports go to an empty sink, so the steps needn't know.
RangedProgress ShareOfBar(const Ref<LoadingScreen>& screen, float from, float to) {
    return {screen ? screen->Progress() : ProgressSink(), from, to};
}

// With `seconds` at 0 the loop body never runs: nothing is divided by zero, no frame is waited
// for, and the share is reported as full at once.
Task<> FillWhileWaitingAsync(float seconds, RangedProgress progress, CancellationToken token) {
    const double start = Time::PreciseUnscaledNow();
    for (double waited = 0.0; waited < seconds; waited = Time::PreciseUnscaledNow() - start) {
        progress.Report(static_cast<float>(waited / seconds));
        co_await NextFrame(token);
    }
    progress.Report(1.0f);
}

/// Fills the bar over the time that the work is expected to take, and waits for it.
Task<> FillUntilDoneAsync(Task<> work, float expectedSeconds, RangedProgress progress, CancellationToken token) {
    const double start = Time::PreciseUnscaledNow();
    while (!work.IsDone()) {
        const double waited = Time::PreciseUnscaledNow() - start;
        // With 2 s expected, 1.5 s gives 0.75, and 3 s is held at 1 while the work overruns. An
        // expected time of 0 reports 1 instead of dividing by it.
        progress.Report(expectedSeconds > 0.0f ? std::min(static_cast<float>(waited / expectedSeconds), 1.0f) : 1.0f);
        co_await NextFrame(token);
    }
    co_await work;
    progress.Report(1.0f);
}

Task<> LoadSceneOperationAsync(std::string sceneName, ProgressSink progress, CancellationToken token) {
    return WithCancellation(Scene::LoadAsync(std::move(sceneName), std::move(progress)), std::move(token));
}

} // namespace

bool CustomSceneManager::IsGameSceneLoadingOrLoaded() {
    return sceneState->loadingOrLoaded == SceneType::Game;
}

bool CustomSceneManager::IsMainMenuSceneLoadingOrLoaded() {
    return sceneState->loadingOrLoaded == SceneType::MainMenu;
}

bool CustomSceneManager::IsGameSceneActiveNow() {
    return sceneState->activeNow == SceneType::Game;
}

bool CustomSceneManager::IsMainMenuSceneActiveNow() {
    return sceneState->activeNow == SceneType::MainMenu;
}

// Doesn't wait for the switch. The outcome shows only in the log and in the scene queries.
void CustomSceneManager::LoadGameScene() {
    LoadSceneAsync(SceneType::Game, gameLoadingDescription).Forget();
}

void CustomSceneManager::LoadMainMenuScene() {
    LoadSceneAsync(SceneType::MainMenu, menuLoadingDescription).Forget();
}

void CustomSceneManager::LoadScene(SceneType sceneType) {
    LoadSceneAsync(sceneType).Forget();
}

Task<> CustomSceneManager::LoadSceneAsync(SceneType sceneType, std::string description, float progressStart) {
    if (_isLoading) {
        Log::Error("[SceneManager] Ignored LoadScene({}) - a scene load is already in progress.", sceneType);
        co_return;
    }
    const std::string sceneName = ResolveSceneName(sceneType);
    if (sceneName.empty()) {
        Log::Error("[SceneManager] No scene name configured for SceneType.{}.", sceneType);
        co_return;
    }
    // Nothing is awaited between the check of this flag and setting it, so a second request can't
    // slip in while the first is suspended further down.
    _isLoading = true;
    // Clears the flag on every way out, be it success, cancellation or an exception; otherwise all
    // later switches would be refused.
    const ScopeExit over([this] { _isLoading = false; });

    // Awaited before the scene state changes, so until it finishes the queries still describe the
    // previous scene, though `IsLoading` is already true.
    if (const auto multiplayer = MultiplayerManager::Instance()) {
        co_await multiplayer->OnSceneTransitionAsync(sceneType == SceneType::Game &&
                                                     multiplayer->IsMultiplayerIntent());
    }
    // Replaces the whole state: `activeNow` isn't named, so it falls back to `Starter`, and both
    // "active now" queries are false until the loader is done.
    sceneState = {.loadingOrLoaded = sceneType};
    const float start = math::Clamp01(progressStart);
    // The end of streaming is never below the start, so the bar can't run backwards. A start of
    // 0.8 with `sceneStreamProgressEnd` at 0.7 gives an end of 0.8, and the loader fills 0.8 to 1.
    const Switch plan{sceneType, sceneName, ShowLoadingScreen(sceneType, description, start), start,
                      math::Clamp(sceneStreamProgressEnd, start, 1.0f)};
    co_await DelayFrames(2);

    try {
        co_await StreamScenesAsync(plan);
        co_await RunLoaderAsync(plan);
        // Reached only when streaming and loader have both finished. After a failure
        // `loadingOrLoaded` still names the target, but this stays at `Starter`.
        sceneState->activeNow = sceneType;
        MusicManager::PlayMusicForScene(sceneType);
    } catch (const OperationCancelled&) {
        // A cancelled switch ends without an error in the log; other exceptions are logged below
        // and go no further.
        co_return;
    } catch (const std::exception& error) {
        Log::Error("[SceneManager] Failed to load scene '{}': {}", sceneName, error.what());
    }
}

std::string CustomSceneManager::ResolveSceneName(SceneType sceneType) const {
    switch (sceneType) {
    case SceneType::Game:
        return gameSceneName;
    case SceneType::MainMenu:
        return mainMenuSceneName;
    default:
        return {};
    }
}

// With the default settings and a start of 0, the music fade fills the bar to 0.035, the buffer
// scene to about 0.135, the target scene to about 0.56, and the padding to 0.7. The plan is taken
// by value, so it lives in the coroutine across every wait.
Task<> CustomSceneManager::StreamScenesAsync(Switch plan) {
    const CancellationToken token = Lifetime();
    // Taken before the fade, so the fade and the buffer scene count towards `minLoadingDuration`
    // too.
    const double startTime = Time::PreciseUnscaledNow();
    const float faded = math::Lerp(plan.progressStart, plan.streamEnd, MusicFadeShare);
    const auto music = MusicManager::Instance();
    // Without a music manager the expected time is 0: this share of the bar is full at once, but
    // the stop is still awaited.
    co_await FillUntilDoneAsync(MusicManager::StopWithFadeAsync(), music ? music->fadeOutDuration : 0.0f,
                                ShareOfBar(plan.loadingScreen, plan.progressStart, faded), token);
    if (const auto ui = GameUIManager::Instance()) {
        ui->CloseAllOverlays(false);
    }

    float progress = faded;
    // Also skipped when the buffer is itself the target. `progress` then stays at `faded`, and the
    // target's load takes over the buffer's share.
    if (!loadingBufferSceneName.empty() && loadingBufferSceneName != plan.sceneName) {
        progress = math::Lerp(faded, plan.streamEnd, BufferLoadProgressWeight);
        co_await LoadSceneOperationAsync(loadingBufferSceneName, ShareOfBar(plan.loadingScreen, faded, progress),
                                         token);
        if (bufferFrameDelay > 0) {
            co_await DelayFrames(bufferFrameDelay, token);
        }
    }
    if (plan.sceneType == SceneType::MainMenu) {
        MinimapManager::UnloadMapTexture();
    }
    co_await NextFrame(token);
    // Runs once the buffer scene has replaced the old one and a frame has passed. `UnloadUnused`
    // comes last, so that it can pick up what the calls before it have let go of.
    ResourceObjectCleaner::UnloadAll();
    Resources::UnloadUnused();

    // The bar keeps moving while the load is padded out.
    const float padFrom = math::Lerp(progress, plan.streamEnd, 1.0f - PaddingShare);
    co_await LoadSceneOperationAsync(plan.sceneName, ShareOfBar(plan.loadingScreen, progress, padFrom), token);
    if (plan.loadingScreen) {
        // Puts the bar where the padding starts, whatever the load reported last.
        plan.loadingScreen->SetProgress(padFrom);
    }
    const auto elapsed = static_cast<float>(Time::PreciseUnscaledNow() - startTime);
    // Added on top of the padding, not counted in it: a city load that took 0.1 s waits 0.3 s plus
    // 2.5 s, while a menu load of 1 s doesn't wait at all. A negative setting counts as 0.
    const float dwell = plan.sceneType == SceneType::Game ? std::max(loadingAdDwellDuration, 0.0f) : 0.0f;
    co_await FillWhileWaitingAsync(std::max(minLoadingDuration - elapsed, 0.0f) + dwell,
                                   ShareOfBar(plan.loadingScreen, padFrom, plan.streamEnd), token);
}

Task<> CustomSceneManager::RunLoaderAsync(Switch plan) {
    const RangedProgress progress = ShareOfBar(plan.loadingScreen, plan.streamEnd, 1.0f);
    // The loader is owned by this coroutine and so outlives its own `LoadAsync`.
    if (const std::unique_ptr<SceneLoaderBase> loader = ResolveLoader(plan.sceneType)) {
        co_await loader->LoadAsync(progress, Lifetime());
    } else {
        progress.Report(1.0f);
    }
}

} // namespace tolvane
