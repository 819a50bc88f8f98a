/*
 * Stands in for the platform's plugin classes with a table of functions, keyed by class and method
 * name. The constructor fills in the desktop's answers, and Define adds to them or replaces them.
 * Create, Call and CallStatic all end in the same table lookup, which throws NativeError for a
 * pair that isn't there.
 */
#include "services/device/LocalNativeBridge.h"

#include "services/device/PluginClasses.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

// Carries nothing but the class name, which is all that Call needs to find a method. Objects of
// one class therefore behave alike.
struct LocalHandle final : NativeHandle {
    explicit LocalHandle(std::string_view name) : className(name) {}

    std::string className;
};

// The method ignores its arguments and returns a copy of the same value each time; `{}` makes it
// answer null.
LocalNativeBridge::Method Returning(NativeValue result) {
    return [result = std::move(result)](std::span<const NativeValue>) { return result; };
}

} // namespace

LocalNativeBridge::LocalNativeBridge(std::string country) {
    Define(ActivityClass, "getIntent", Returning({}));
    Define(ActivityClass, "getContentResolver", Returning(MakeObject("android.content.ContentResolver")));
    Define(PluginClasses::SecureSettings, "getString", Returning({}));
    Define(PluginClasses::CountryInfo, "getCountryCode", Returning(std::move(country)));
    Define(PluginClasses::AppShortcuts, "checkLaunchShortcut", Returning({}));
    Define(PluginClasses::NativeDeepLink, "onNewIntent", Returning({}));
    Define(PluginClasses::PlayGamesManager, Constructor, Returning({}));
    Define(PluginClasses::PlayGamesManager, "setClientId", Returning({}));
}

void LocalNativeBridge::Define(std::string_view className, std::string_view method, Method body) {
    _methods[{std::string(className), std::string(method)}] = std::move(body);
}

NativeObject LocalNativeBridge::MakeObject(std::string_view className) {
    return std::make_shared<LocalHandle>(className);
}

NativeObject LocalNativeBridge::CurrentActivity() {
    return MakeObject(ActivityClass);
}

NativeObject LocalNativeBridge::Create(std::string_view className, NativeArguments arguments) {
    // The constructor's result is dropped, but the call has to succeed: a class without a defined
    // "<init>" throws here. MakeObject skips that check, which is how CurrentActivity gets its
    // object.
    CallStatic(className, Constructor, arguments);
    return MakeObject(className);
}

NativeValue LocalNativeBridge::Call(const NativeObject& object, std::string_view method, NativeArguments arguments) {
    // The cast gives null for a null object and also for a handle of another bridge's type, so
    // both end in the error below.
    const auto* handle = dynamic_cast<const LocalHandle*>(object.get());
    if (!handle) {
        throw NativeError(fmt::format("{} was called on a null object", method));
    }
    return CallStatic(handle->className, method, arguments);
}

NativeValue LocalNativeBridge::CallStatic(std::string_view className, std::string_view method,
                                          NativeArguments arguments) {
    const auto found = _methods.find({std::string(className), std::string(method)});
    if (found == _methods.end()) {
        throw NativeError(fmt::format("no method {} in class {}", method, className));
    }
    return found->second(arguments);
}

} // namespace tolvane
