/*
 * Turns a source's calls into voices of the SoundSystem, which holds all playback state. Play
 * replaces the voice of `clip`, PlayOnce adds extra ones beside it, and disabling the source stops
 * them all.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/internal/SoundSystem.h"

namespace tolvane {

void SoundSource::Play() {
    if (clip && IsActiveAndEnabled()) {
        auto& system = System::Get<SoundSystem>();
        // False spares the sounds of PlayOnce, which Stop() ends too.
        system.Stop(*this, false);
        system.Start({.source = this, .clip = clip});
    }
}

void SoundSource::Stop() {
    System::Get<SoundSystem>().Stop(*this, true);
}

void SoundSource::PlayOnce(std::shared_ptr<SoundClip> sound, float volumeScale) {
    if (sound && IsActiveAndEnabled()) {
        System::Get<SoundSystem>().Start(
            {.source = this, .clip = std::move(sound), .isExtra = true, .volumeScale = volumeScale});
    }
}

bool SoundSource::IsPlaying() const {
    return System::Get<SoundSystem>().FindVoice(*this, true) != nullptr;
}

float SoundSource::Position() const {
    const SoundSystem::Voice* voice = System::Get<SoundSystem>().FindVoice(*this, false);
    return voice ? static_cast<float>(voice->position) : 0.0f;
}

void SoundSource::OnCreate() {
    // Without a speaker nobody needs the samples, so the renderer isn't started.
    if (clip && System::Get<SoundSystem>().HasSpeaker()) {
        clip->Prepare();
    }
}

void SoundSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void SoundSource::OnDisable() {
    Stop();
}

} // namespace tolvane
