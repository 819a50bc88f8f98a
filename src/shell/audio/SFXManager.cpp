/*
 * Looks effects up by name in a map that is filled once at creation, and plays them through one
 * source on the manager's own object. The volume setting sits on that source, while an entry's
 * default volume goes with the single shot. The map holds copies of the entries, so later edits to
 * the library's list don't reach it.
 */
#include "shell/audio/SFXManager.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

void SFXManager::Play(std::string_view sfxName) {
    const auto manager = Instance();
    if (!manager || sfxName.empty()) {
        return;
    }
    const auto found = manager->_entriesByName.find(sfxName);
    if (found == manager->_entriesByName.end()) {
        Log::Error("[SFXManager] Unknown sfx '{}'. Add it to the SFXLibrary asset.", sfxName);
        return;
    }
    manager->_source->PlayOnce(found->second.clip, found->second.defaultVolume);
}

void SFXManager::ApplySfxVolume(float multiplier) {
    // A setting that arrives before OnCreate has added the source is dropped; OnCreate then
    // applies the saved one.
    if (const auto manager = Instance(); manager && manager->_source) {
        manager->_source->volume = math::Clamp01(multiplier);
    }
}

void SFXManager::OnCreate() {
    const bool isDuplicate = Exists();
    SingletonComponent::OnCreate();
    if (isDuplicate) {
        return;
    }
    _source = Object().AddComponent<SoundSource>();
    _source->ignoreListenerPause = true;
    ApplySfxVolume(SaveManager::SfxVolume());
    BuildLookup();
}

void SFXManager::BuildLookup() {
    const auto library = SFXLibrary::Instance();
    if (!library) {
        Log::Error("[SFXManager] SFXLibrary asset not found in Resources; no sfx can play. Register it in "
                   "content/scenes/ShellResources.cpp.");
        return;
    }
    for (std::size_t index = 0; index < library->entries.size(); ++index) {
        const SFXLibrary::SfxEntry& entry = library->entries[index];
        if (entry.name.empty()) {
            Log::Error("[SFXManager] SFXLibrary entry {} has no name; it can never be played.", index);
        } else if (!entry.clip) {
            // The entry stays out of the map, so playing it is logged as unknown, and a later
            // entry of the same name that has a clip takes its place.
            Log::Error("[SFXManager] Sfx '{}' has no AudioClip; it will not play.", entry.name);
        } else if (!_entriesByName.try_emplace(entry.name, entry).second) {
            Log::Error("[SFXManager] Duplicate sfx name '{}' in SFXLibrary; only the first entry plays.", entry.name);
        }
    }
}

} // namespace tolvane
