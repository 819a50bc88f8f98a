#pragma once

#include "services/device/NativeBridge.h"

/// Calls whose answers, if there are any, arrive later through NativeCallbacks. Both may throw NativeError.
namespace tolvane::AndroidPlugins {

void CheckLaunchShortcut();
void OnNewIntent(const NativeObject& intent);

} // namespace tolvane::AndroidPlugins
