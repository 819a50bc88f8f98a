/*
 * Hands on the loading screen's own wait, or an empty task without a manager or such a screen, so
 * loaders can await either.
 */
#include "shell/scenes/SceneLoaderBase.h"

#include "shell/loading/LoadingScreen.h"
#include "ui/navigation/GameUIManager.h"

namespace tolvane {

Task<> SceneLoaderBase::WaitForLoadingBarFilledAsync(CancellationToken token) {
    const auto ui = GameUIManager::Instance();
    const Ref<LoadingScreen> screen = ui ? ui->GetScreen<LoadingScreen>() : nullptr;
    return screen ? screen->WaitUntilFilledAndHoldAsync(std::move(token)) : Task<>();
}

} // namespace tolvane
