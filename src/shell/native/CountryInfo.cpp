/*
 * Asks an Android plugin for the device's country, and turns a failure into a warning and an empty
 * string.
 */
#include "shell/native/CountryInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/Strings.h"
#include "services/device/Device.h"
#include "services/device/PluginClasses.h"

namespace tolvane::CountryInfo {

std::string GetCountry() {
    try {
        return GetCountryAndroid();
    } catch (...) {
        // Reached only by what the inner function lets through, such as a thrown object that isn't
        // a std::exception.
        Log::Warning("[CountryInfo] failed to get country: {}", ErrorMessage(std::current_exception()));
        return {};
    }
}

std::string GetCountryAndroid() {
    try {
        NativeBridge& bridge = Provider<Device>::Get().Bridge();
        // Upper-cased so that "us" and "US" compare equal for callers.
        return strings::ToUpper(
            NativeText(bridge.CallStatic(PluginClasses::CountryInfo, "getCountryCode", {bridge.CurrentActivity()})));
    } catch (const std::exception& error) {
        Log::Warning("[CountryInfo:Android] exception: {}", error.what());
        return {};
    }
}

} // namespace tolvane::CountryInfo
