#include "foundation/helpers/ApplicationHelpers.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/Strings.h"
#include "engine/scene/Engine.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/helpers/PrimitiveTypeExtensions.h"
#include "services/device/Device.h"
#include "services/device/PluginClasses.h"

namespace tolvane::TolvaneHelpers::Other {

void Quit() {
    Engine::Current().RequestQuit();
}

std::string GetProjectName() {
    return std::filesystem::path(File::ProjectFolder()).parent_path().filename();
}

std::string DeviceID() {
    NativeBridge& bridge = Provider<Device>::Get().Bridge();
    const NativeValue resolver = bridge.Call(bridge.CurrentActivity(), "getContentResolver");
    return NativeText(bridge.CallStatic(PluginClasses::SecureSettings, "getString", {resolver, "android_id"}));
}

int VersionToNumber(std::string_view version) {
    std::uint32_t number = 0;
    for (const std::string_view part : strings::Split(version, '.')) {
        const std::optional<int> value = PrimitiveTypeExtensions::TryParseInt(part);
        if (!value) {
            Log::Error("Error converting part to integer: {}", part);
            return -1;
        }
        number = number * 1000 + static_cast<std::uint32_t>(*value);
    }
    return static_cast<int>(number);
}

std::string GetClipboardText() {
    return Provider<Device>::Get().ClipboardText();
}

} // namespace tolvane::TolvaneHelpers::Other
