#include "shell/native/GooglePlayGamesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/scene/Resources.h"
#include "services/device/Device.h"
#include "services/device/PluginClasses.h"
#include "shell/native/PluginConfigs.h"

namespace tolvane::GooglePlayGamesManager {
namespace {

struct Manager {
    NativeObject native;
    PendingRequests pending;
};

GameStatic<Manager> manager;

Manager& Started() {
    if (manager->native) {
        return *manager;
    }
    NativeBridge& bridge = Provider<Device>::Get().Bridge();
    manager->native = bridge.Create(PluginClasses::PlayGamesManager, {bridge.CurrentActivity()});
    const auto config = Resources::Load<GooglePlayGamesConfig>("GooglePlayGamesConfig");
    if (!config) {
        Log::Error("Google Play Games Manager requires a Google Play Games Config asset.");
        return *manager;
    }
    if (config->clientId.empty()) {
        Log::Error("Google Play Games Manager requires a clientId.");
    }
    bridge.Call(manager->native, "setClientId", {config->clientId});
    return *manager;
}

} // namespace

const NativeObject& ManagerJavaObject() {
    return Started().native;
}

PendingRequests& Pending() {
    return Started().pending;
}

void HandleAuthenticationSuccess(const std::string& signInToken) {
    if (const auto request = std::exchange(Pending().signIn, std::nullopt)) {
        request->Complete(signInToken);
    }
}

void HandleAuthenticationFailed(const std::string& error) {
    if (const auto request = std::exchange(Pending().signIn, std::nullopt)) {
        request->Fail(std::make_exception_ptr(GooglePlayGamesAuthException(error)));
    }
}

void HandleAvatarUrlRetrieved(const std::string& avatarUrl) {
    const auto request = std::exchange(Pending().avatarUrl, std::nullopt);
    if (request && avatarUrl.empty()) {
        request->Fail(std::make_exception_ptr(std::runtime_error("Failed to retrieve avatar URL or URL is null.")));
    } else if (request) {
        request->Complete(avatarUrl);
    }
}

} // namespace tolvane::GooglePlayGamesManager
