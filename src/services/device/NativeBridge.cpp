/*
 * Unpacks the results of native calls and routes text messages from the native side to the
 * receiver registered under a name.
 */
#include "services/device/NativeBridge.h"

namespace tolvane {

std::string NativeText(const NativeValue& value) {
    // get_if yields null when the variant holds another type, so a null result and an unexpected
    // object both become empty text, without a throw.
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

NativeObject NativeObjectOf(const NativeValue& value) {
    const auto* object = std::get_if<NativeObject>(&value);
    return object ? *object : nullptr;
}

void NativeBridge::SetReceiver(std::string name, Receiver receiver) {
    _receivers.insert_or_assign(std::move(name), std::move(receiver));
}

void NativeBridge::Deliver(std::string_view receiverName, std::string_view method, const std::string& text) {
    if (const auto found = _receivers.find(receiverName); found != _receivers.end()) {
        // A copy, because the receiver may replace itself.
        const Receiver receiver = found->second;
        receiver(method, text);
    }
}

} // namespace tolvane
