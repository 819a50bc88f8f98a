/*
 * Swaps the speaker of the SoundSystem. Both ways to open first close the current speaker, so a
 * failed attempt leaves none, and HasSpeaker then tells the result.
 */
#include "engine/audio/SoundOutput.h"

#include "engine/audio/internal/SoundSystem.h"

namespace tolvane {

bool SoundOutput::OpenDevice() {
    Close();
    auto& system = System::Get<SoundSystem>();
    system.SetSpeaker(Speaker::OpenDevice());
    return system.HasSpeaker();
}

bool SoundOutput::OpenRecording() {
    Close();
    auto& system = System::Get<SoundSystem>();
    system.SetSpeaker(Speaker::OpenLoopback(SampleRate));
    return system.HasSpeaker();
}

std::vector<float> SoundOutput::TakeRecording() {
    return System::Get<SoundSystem>().TakeRecording();
}

void SoundOutput::Close() {
    // Find, unlike Get, is checked for null: without a system there is nothing to close.
    if (auto* system = System::Find<SoundSystem>()) {
        system->SetSpeaker(nullptr);
    }
}

} // namespace tolvane
