/*
 * Reads the stored flag once and then answers from memory; SetEnabled changes both before it tells
 * the listeners.
 */
#include "monetization/ads/AdKillSwitch.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace tolvane {

bool AdKillSwitch::IsEnabled() {
    if (!*IsSupported) {
        return false;
    }
    if (!*_cached) {
        _cached = PreferenceStore::Current().GetInt(PrefKey) == 1;
    }
    return **_cached;
}

void AdKillSwitch::SetEnabled(bool enabled) {
    // A cache not yet read equals neither value, so a first call writes even what is already
    // stored.
    if (!*IsSupported || *_cached == enabled) {
        return;
    }
    _cached = enabled;
    PreferenceStore::Current().SetInt(PrefKey, enabled ? 1 : 0);
    PreferenceStore::Current().Flush();
    Log::Info("[AdKillSwitch] Ads force-disabled: {}.", enabled ? "True" : "False");
    Changed(enabled);
}

} // namespace tolvane
