#pragma once

#include "engine/core/Event.h"
#include "shell/native/DeepLinkInfo.h"
#include "shell/native/NativeReceiver.h"

namespace tolvane {

/// Turns the messages of the native plugins into events, and asks for links and shortcuts whenever the game returns to
/// the front.
class NativeCallbacks final : public NativeReceiver {
public:
    /// The shortcut's action type.
    static inline StaticEvent<const std::string&> OnShortcutClicked;
    static inline StaticEvent<const std::string&> OnAlternateIconChanged;
    static inline StaticEvent<const std::string&> OnAlternateIconError;
    /// The button's index.
    static inline StaticEvent<int> OnNativePopupButtonClicked;
    static inline StaticEvent<const std::string&> OnNativePopupError;
    static inline StaticEvent<const DeepLinkInfo&> OnDeepLinkReceived;

    /// Reports the link with which the game was opened, unless it was the last one reported.
    void CheckForDeepLink();

private:
    void OnMessage(std::string_view method, const std::string& text) override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;

    std::string _lastCheckedUrl;
};

} // namespace tolvane
