#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace tolvane {

/// An object that lives in the platform's own runtime. It is released there when the last handle goes.
struct NativeHandle {
    virtual ~NativeHandle() = default;
};
using NativeObject = std::shared_ptr<NativeHandle>;

/// An argument or a result of a native call; `std::monostate` is null and "no result".
using NativeValue = std::variant<std::monostate, std::string, NativeObject>;
using NativeArguments = std::initializer_list<NativeValue>;

/// The text that a call returned; empty when it returned null or something else.
std::string NativeText(const NativeValue& value);
/// The object that a call returned; null when it returned null or something else.
NativeObject NativeObjectOf(const NativeValue& value);

/// A class or a method is missing, or the native code threw.
struct NativeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Calls into the platform's plugin classes by name, and carries their text messages back. Main thread only.
/// Every call may throw NativeError.
class NativeBridge {
public:
    using Receiver = std::function<void(std::string_view method, const std::string& text)>;

    virtual ~NativeBridge() = default;

    virtual NativeObject CurrentActivity() = 0;
    virtual NativeObject Create(std::string_view className, NativeArguments arguments = {}) = 0;
    virtual NativeValue Call(const NativeObject& object, std::string_view method, NativeArguments arguments = {}) = 0;
    virtual NativeValue CallStatic(std::string_view className, std::string_view method,
                                   NativeArguments arguments = {}) = 0;

    /// Messages addressed to `name` go to `receiver` from now on, in place of any earlier one.
    void SetReceiver(std::string name, Receiver receiver);
    /// The native side's way back into the game. A message to an unknown receiver is dropped.
    void Deliver(std::string_view receiverName, std::string_view method, const std::string& text);

private:
    std::map<std::string, Receiver, std::less<>> _receivers;
};

} // namespace tolvane
