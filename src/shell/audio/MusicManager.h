#pragma once

#include "engine/async/Task.h"
#include "foundation/singletons/SingletonComponent.h"
#include "shell/scenes/SceneType.h"

#include <vector>

namespace tolvane {

class SoundSource;

/// One looping track for each kind of scene. One plays at a time, fades run on unscaled time, and a new request takes
/// over from the level that the last one reached. Without a manager the static operations do nothing.
class MusicManager final : public SingletonComponent<MusicManager> {
public:
    struct MusicEntry {
        SceneType sceneType = SceneType::MainMenu;
        Ref<SoundSource> source;
        float defaultVolume = 1.0f;
    };

    std::vector<MusicEntry> musics; // not to be changed once the manager is created
    float fadeInDuration = 1.2f;    // s, from silence to full level
    float fadeOutDuration = 0.6f;   // s, from full level to silence

    /// A scene without a track is silent.
    static void PlayMusicForScene(SceneType sceneType);
    /// Also ends, without an error, when a later request takes over.
    static Task<> StopWithFadeAsync();
    /// The music setting, 0..1.
    static void ApplyMusicVolume(float multiplier);

    /// The first of that scene, or null.
    const MusicEntry* FindEntry(SceneType sceneType) const;

private:
    void OnCreate() override;
    void PrepareEntry(std::size_t index) const;
    /// To silence, for null.
    Task<> TransitionToAsync(const MusicEntry* entry);
    Task<> FadeLevelAsync(float target01, float duration, CancellationToken token);
    void ApplyVolume() const;

    const MusicEntry* _current = nullptr;
    float _fadeLevel01 = 0.0f;
    float _volumeMultiplier = 1.0f;
    CancellationSource _transition;
};

} // namespace tolvane
