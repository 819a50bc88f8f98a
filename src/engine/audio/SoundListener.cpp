/*
 * Passes volume and pause on to the SoundSystem and keeps its list of listeners. OnEnable appends
 * and OnDisable erases, so the list stays in the order of enabling, with the latest at the end.
 */
#include "engine/audio/SoundListener.h"

#include "engine/audio/internal/SoundSystem.h"

namespace tolvane {

float SoundListener::Volume() {
    return System::Get<SoundSystem>().masterVolume;
}

void SoundListener::SetVolume(float volume) {
    System::Get<SoundSystem>().masterVolume = math::Clamp01(volume);
}

bool SoundListener::IsPaused() {
    return System::Get<SoundSystem>().paused;
}

void SoundListener::SetPaused(bool paused) {
    System::Get<SoundSystem>().paused = paused;
}

void SoundListener::OnEnable() {
    System::Get<SoundSystem>().listeners.emplace_back(this);
}

void SoundListener::OnDisable() {
    std::erase(System::Get<SoundSystem>().listeners, Ref(this));
}

} // namespace tolvane
