/*
 * The settings asset is asked for on each call, and only when there is none does a shared default
 * record stand in for it.
 */
#include "vehicles/behaviours/FallRecoveryConfig.h"

#include "engine/core/Log.h"

namespace tolvane {
namespace {

GameStatic<std::shared_ptr<const FallRecoveryConfig>> fallback;

} // namespace

std::shared_ptr<const FallRecoveryConfig> FallRecoveryConfig::ResolveOrDefault() {
    if (auto asset = Instance()) {
        return asset;
    }
    // Made on the first miss and then kept, so later misses get the same record and log nothing.
    if (!*fallback) {
        Log::Error("[FallRecoveryConfig] Asset not found in Resources; using default tuning. Add it to the built-in "
                   "resources.");
        fallback = std::make_shared<const FallRecoveryConfig>();
    }
    return *fallback;
}

} // namespace tolvane
