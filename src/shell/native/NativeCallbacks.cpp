#include "shell/native/NativeCallbacks.h"

#include "engine/core/Provider.h"
#include "engine/core/Strings.h"
#include "services/device/Device.h"
#include "shell/native/AndroidPlugins.h"
#include "shell/native/NativePlugins.h"

#include <charconv>

namespace tolvane {
namespace {

std::optional<int> ParseIndex(std::string_view text) {
    text = strings::Trim(text);
    const char* last = text.data() + text.size();
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), last, index);
    return error == std::errc() && end == last ? std::optional(index) : std::nullopt;
}

} // namespace

void NativeCallbacks::CheckForDeepLink() {
    const std::string url = Provider<Device>::Get().LaunchUrl();
    if (!url.empty() && url != _lastCheckedUrl) {
        _lastCheckedUrl = url;
        NativePlugins::OnDeepLinkActivated(url);
    }
}

void NativeCallbacks::OnMessage(std::string_view method, const std::string& text) {
    if (method == "OnQuickActionMessage") {
        OnShortcutClicked(text);
    } else if (method == "OnAlternateIconChangedMessage") {
        OnAlternateIconChanged(text);
    } else if (method == "OnAlternateIconErrorMessage") {
        OnAlternateIconError(text);
    } else if (method == "OnNativePopupButtonClickedMessage") {
        if (const std::optional<int> index = ParseIndex(text)) {
            OnNativePopupButtonClicked(*index);
        }
    } else if (method == "OnNativePopupErrorMessage") {
        OnNativePopupError(text);
    } else if (method == "OnDeepLinkReceivedMessage") {
        NativePlugins::OnDeepLinkActivated(text);
    }
}

void NativeCallbacks::OnFocus(bool focused) {
    if (!focused) {
        return;
    }
    CheckForDeepLink();
    NativeBridge& bridge = Provider<Device>::Get().Bridge();
    if (const NativeObject intent = NativeObjectOf(bridge.Call(bridge.CurrentActivity(), "getIntent"))) {
        AndroidPlugins::OnNewIntent(intent);
    }
    if (OnShortcutClicked.HasListeners()) {
        AndroidPlugins::CheckLaunchShortcut();
    }
}

void NativeCallbacks::OnPause(bool paused) {
    if (!paused) {
        CheckForDeepLink();
    }
}

} // namespace tolvane
