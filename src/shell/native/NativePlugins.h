#pragma once

#include "shell/native/DeepLinkInfo.h"

#include <optional>

namespace tolvane::NativePlugins {

/// Nothing until one has arrived.
const std::optional<DeepLinkInfo>& LastDeepLink();
void SetLastDeepLink(std::optional<DeepLinkInfo> link);

/// Remembers the link and raises `NativeCallbacks::OnDeepLinkReceived`. An empty one is ignored.
void OnDeepLinkActivated(const std::string& url);

} // namespace tolvane::NativePlugins
