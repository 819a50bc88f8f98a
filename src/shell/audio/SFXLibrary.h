#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {

class SoundClip;

/// The sound effects that SFXManager plays by name.
struct SFXLibrary : SingletonSettingsAsset<SFXLibrary> {
    struct SfxEntry {
        std::string name; // case-sensitive
        std::shared_ptr<SoundClip> clip;
        float defaultVolume = 1.0f;
    };

    /// Labels with the values that they stand for.
    using Choices = std::vector<std::pair<std::string, std::string>>;

    std::vector<SfxEntry> entries;

    const std::vector<SfxEntry>& Entries() const { return entries; }

    /// The effects that a tool may offer; empty without a library.
    static Choices GetEditorSfxNameDropdown(bool includeNone);
};

} // namespace tolvane
