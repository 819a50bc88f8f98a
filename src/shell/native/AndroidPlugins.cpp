/*
 * Passes the launch shortcut check and new intents on to static methods of Android plugin classes,
 * through the device's bridge.
 */
#include "shell/native/AndroidPlugins.h"

#include "engine/core/Provider.h"
#include "services/device/Device.h"
#include "services/device/PluginClasses.h"

namespace tolvane::AndroidPlugins {

void CheckLaunchShortcut() {
    Provider<Device>::Get().Bridge().CallStatic(PluginClasses::AppShortcuts, "checkLaunchShortcut");
}

void OnNewIntent(const NativeObject& intent) {
    Provider<Device>::Get().Bridge().CallStatic(PluginClasses::NativeDeepLink, "onNewIntent", {intent});
}

} // namespace tolvane::AndroidPlugins
