#pragma once

#include "foundation/singletons/SingletonComponent.h"
#include "shell/audio/SFXLibrary.h"

#include <map>

namespace tolvane {

class SoundSource;

/// Plays the short sounds that come from nowhere: clicks, coins. They overlap freely, and are heard while the game's
/// sound is paused. Without a manager the static operations do nothing.
class SFXManager final : public SingletonComponent<SFXManager> {
public:
    std::string testSfxName; // what PlayTestSfx plays

    /// An empty name is silence; an unknown one is logged.
    static void Play(std::string_view sfxName);
    /// The effects setting, 0..1.
    static void ApplySfxVolume(float multiplier);

    // For tools.

    void PlayTestSfx() const { Play(testSfxName); }
    static SFXLibrary::Choices GetSfxNameDropdown() { return SFXLibrary::GetEditorSfxNameDropdown(true); }

private:
    void OnCreate() override;
    void BuildLookup();

    std::map<std::string, SFXLibrary::SfxEntry, std::less<>> _entriesByName;
    Ref<SoundSource> _source;
};

} // namespace tolvane
