/*
 * Keeps a list of unload functions that Remember fills when a settings class loads its asset.
 * UnloadAllWithReflection empties that list by calling each one.
 */
#include "foundation/singletons/SingletonSettingsAsset.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace tolvane {
namespace {

GameStatic<std::vector<void (*)()>> unloaders;

} // namespace

Task<> SingletonSettingsAssetBase::UnloadAllWithReflection() {
    // The list is emptied first, so an asset loaded again during the walk registers afresh without
    // disturbing it.
    for (const auto unload : std::exchange(*unloaders, {})) {
        try {
            unload();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
    }
    return {};
}

void SingletonSettingsAssetBase::Release(std::string_view path) {
    try {
        Resources::Unload(path);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void SingletonSettingsAssetBase::Remember(void (*unload)()) {
    if (std::ranges::count(*unloaders, unload) == 0) {
        unloaders->push_back(unload);
    }
}

} // namespace tolvane
