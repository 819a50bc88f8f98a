#include "shell/native/NativePlugins.h"

#include "engine/core/Log.h"
#include "shell/native/NativeCallbacks.h"

namespace tolvane::NativePlugins {
namespace {

GameStatic<std::optional<DeepLinkInfo>> lastDeepLink;

} // namespace

const std::optional<DeepLinkInfo>& LastDeepLink() {
    return *lastDeepLink;
}

void SetLastDeepLink(std::optional<DeepLinkInfo> link) {
    lastDeepLink = std::move(link);
}

void OnDeepLinkActivated(const std::string& url) {
    if (url.empty()) {
        return;
    }
    const DeepLinkInfo link(url);
    SetLastDeepLink(link);
    NativeCallbacks::OnDeepLinkReceived(link);
    Log::Info("Deep link activated: {}", url);
}

} // namespace tolvane::NativePlugins
