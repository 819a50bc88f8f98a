/*
 * Lists the named effects as pairs whose label and value are the same, in library order, with an
 * optional None ahead of them.
 */
#include "shell/audio/SFXLibrary.h"

namespace tolvane {

SFXLibrary::Choices SFXLibrary::GetEditorSfxNameDropdown(bool includeNone) {
    const auto library = Instance();
    if (!library) {
        return {};
    }
    Choices choices;
    if (includeNone) {
        choices.emplace_back("None", "");
    }
    for (const SfxEntry& entry : library->entries) {
        if (!entry.name.empty()) {
            choices.emplace_back(entry.name, entry.name);
        }
    }
    return choices;
}

} // namespace tolvane
