#include "foundation/singletons/SingletonSettingsAsset.h"

#include <algorithm>

namespace tolvane {
namespace {

GameStatic<std::vector<void (*)()>> unloaders;

} // namespace

Task<> SingletonSettingsAssetBase::UnloadAllWithReflection() {
    for (const auto unload : std::exchange(*unloaders, {})) {
        unload();
    }
    return {};
}

void SingletonSettingsAssetBase::Remember(void (*unload)()) {
    if (std::ranges::count(*unloaders, unload) == 0) {
        unloaders->push_back(unload);
    }
}

} // namespace tolvane
