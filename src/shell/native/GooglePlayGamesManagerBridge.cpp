#include "shell/native/GooglePlayGamesManagerBridge.h"

#include "engine/scene/SceneObject.h"
#include "shell/native/GooglePlayGamesManager.h"

namespace tolvane {
namespace {

GameStatic<Ref<GooglePlayGamesManagerBridge>> instance;

} // namespace

void GooglePlayGamesManagerBridge::OnCreate() {
    if (*instance) {
        Object().Destroy();
        return;
    }
    instance = this;
    Object().KeepAcrossScenes();
    NativeReceiver::OnCreate();
}

void GooglePlayGamesManagerBridge::OnMessage(std::string_view method, const std::string& text) {
    if (method == "OnAuthenticationSuccess") {
        GooglePlayGamesManager::HandleAuthenticationSuccess(text);
    } else if (method == "OnAuthenticationFailed") {
        GooglePlayGamesManager::HandleAuthenticationFailed(text);
    } else if (method == "OnAvatarUrlRetrieved") {
        GooglePlayGamesManager::HandleAvatarUrlRetrieved(text);
    }
}

} // namespace tolvane
