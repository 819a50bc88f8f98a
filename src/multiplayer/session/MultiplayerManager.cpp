#include "multiplayer/session/MultiplayerManager.h"

namespace tolvane {

void MultiplayerManager::CreateIfMissing() {
    if (!Exists()) {
        SceneObject::Create("[MultiplayerManager]").AddComponent<MultiplayerManager>();
    }
}

Task<> MultiplayerManager::OnSceneTransitionAsync(bool loadingIntoMultiplayerGame) {
    return loadingIntoMultiplayerGame ? Task<>() : LeaveSessionAsync();
}

Task<MultiplayerManager::SessionStartOutcome> MultiplayerManager::StartPendingSessionAsync(CancellationToken) {
    co_return {.success = false, .errorMessage = "No room was requested."};
}

Task<> MultiplayerManager::LeaveSessionAsync() {
    _endReason.clear();
    return {};
}

void MultiplayerManager::OnCreate() {
    isDontDestroyOnLoad = true;
    SingletonComponent::OnCreate();
}

} // namespace tolvane
