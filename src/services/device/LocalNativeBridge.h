#pragma once

#include "services/device/NativeBridge.h"

#include <span>
#include <utility>

namespace tolvane {

/// The plugin classes as a desktop answers them: a table of methods by class and name.
/// It knows the configured country, and has no launch intent, no shortcuts and no device id.
class LocalNativeBridge final : public NativeBridge {
public:
    using Method = std::function<NativeValue(std::span<const NativeValue> arguments)>;

    static constexpr std::string_view ActivityClass = "android.app.Activity";
    /// The name under which a class's constructor is defined.
    static constexpr std::string_view Constructor = "<init>";

    explicit LocalNativeBridge(std::string country);

    /// Adds or replaces a method, static or not.
    void Define(std::string_view className, std::string_view method, Method body);
    static NativeObject MakeObject(std::string_view className);

    NativeObject CurrentActivity() override;
    NativeObject Create(std::string_view className, NativeArguments arguments = {}) override;
    NativeValue Call(const NativeObject& object, std::string_view method, NativeArguments arguments = {}) override;
    NativeValue CallStatic(std::string_view className, std::string_view method,
                           NativeArguments arguments = {}) override;

private:
    std::map<std::pair<std::string, std::string>, Method> _methods;
};

} // namespace tolvane
