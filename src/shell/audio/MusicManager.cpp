/*
 * Every track shares one fade level from 0 to 1, which is multiplied by the entry's own volume and
 * the music setting. A transition first renews the cancellation token, so that an earlier fade
 * stops where it is. It then fades out and stops the current track and fades in the next. _current
 * points into musics, so the vector must keep its storage while the manager lives.
 */
#include "shell/audio/MusicManager.h"

#include "engine/async/Wait.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/save/SaveManager.h"

#include <algorithm>

namespace tolvane {

void MusicManager::PlayMusicForScene(SceneType sceneType) {
    const auto manager = Instance();
    if (!manager) {
        return;
    }
    const MusicEntry* entry = manager->FindEntry(sceneType);
    // An entry that can't play is treated like a missing one, so the previous scene's track still
    // fades out.
    if (entry && !(entry->source && entry->source->clip)) {
        Log::Error("[MusicManager] Track for {} has no AudioSource/clip wired; staying silent.", sceneType);
        entry = nullptr;
    }
    manager->TransitionToAsync(entry).Forget();
}

Task<> MusicManager::StopWithFadeAsync() {
    if (const auto manager = Instance()) {
        co_await SuppressCancellation(manager->TransitionToAsync(nullptr));
    }
}

void MusicManager::ApplyMusicVolume(float multiplier) {
    if (const auto manager = Instance()) {
        manager->_volumeMultiplier = math::Clamp01(multiplier);
        manager->ApplyVolume();
    }
}

const MusicManager::MusicEntry* MusicManager::FindEntry(SceneType sceneType) const {
    const auto found = std::ranges::find(musics, sceneType, &MusicEntry::sceneType);
    return found == musics.end() ? nullptr : &*found;
}

void MusicManager::OnCreate() {
    // Asked before the base class runs, because afterwards this instance could be the one that is
    // found.
    const bool isDuplicate = Exists();
    SingletonComponent::OnCreate();
    if (isDuplicate) {
        return;
    }
    for (std::size_t index = 0; index < musics.size(); ++index) {
        PrepareEntry(index);
    }
    ApplyMusicVolume(SaveManager::MusicVolume());
}

// A duplicate scene is only reported. Its entry stays in the list, but FindEntry stops at the
// first one.
void MusicManager::PrepareEntry(std::size_t index) const {
    const MusicEntry& entry = musics[index];
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
        if (musics[earlier].sceneType == entry.sceneType) {
            Log::Error("[MusicManager] Duplicate music entry for scene {} (indices {} and {}).", entry.sceneType,
                       earlier, index);
        }
    }
    if (!entry.source) {
        Log::Error("[MusicManager] Music entry {} ({}) has no AudioSource wired.", index, entry.sceneType);
        return;
    }
    SoundSource& source = *entry.source;
    if (!source.clip) {
        Log::Error("[MusicManager] AudioSource '{}' ({}) has no clip.", source.Name(), entry.sceneType);
    }
    source.playOnEnable = false;
    source.loop = true;
    source.spatialBlend = 0.0f;
    // Matches the fade level of 0 that the manager starts with.
    source.volume = 0.0f;
}

Task<> MusicManager::TransitionToAsync(const MusicEntry* entry) {
    const CancellationToken token = _transition.Renew(Lifetime());
    // Asking again for the current track skips the fade-out. If it had sunk to 0.4, it climbs the
    // remaining 0.6 in 0.72 s of the default 1.2 s.
    if (_current && _current != entry) {
        co_await FadeLevelAsync(0.0f, fadeOutDuration, token);
        if (_current->source) {
            _current->source->Stop();
        }
    }
    // Changed only after the fade-out, so a request that interrupts it still finds the old track
    // here and goes on fading that one.
    _current = entry;
    if (entry) {
        ApplyVolume();
        if (!entry->source->IsPlaying()) {
            entry->source->Play();
        }
        co_await FadeLevelAsync(1.0f, fadeInDuration, token);
    }
}

Task<> MusicManager::FadeLevelAsync(float target01, float duration, CancellationToken token) {
    while (_fadeLevel01 != target01) {
        // Without a positive duration, one step of 1 covers the whole range and no frame is waited
        // for. MoveTowards doesn't overshoot, so the exact comparison ends the loop.
        float step = 1.0f;
        if (duration > 0.0f) {
            co_await NextFrame(token);
            step = Time::UnscaledDelta() / duration;
        }
        _fadeLevel01 = math::MoveTowards(_fadeLevel01, target01, step);
        ApplyVolume();
    }
}

void MusicManager::ApplyVolume() const {
    if (_current && _current->source) {
        // A setting of 0.5, a default volume of 0.8 and a half-done fade give 0.2.
        _current->source->volume = _volumeMultiplier * _current->defaultVolume * _fadeLevel01;
    }
}

} // namespace tolvane
