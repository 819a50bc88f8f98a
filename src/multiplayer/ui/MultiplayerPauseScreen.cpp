/*
 * Takes the player from an online session back to the main menu: the reason for the session's end
 * is noted before the scene load is asked for, and without a scene manager nothing is loaded.
 */
#include "multiplayer/ui/MultiplayerPauseScreen.h"

#include "engine/core/Log.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "shell/scenes/CustomSceneManager.h"

namespace tolvane {

void MultiplayerPauseScreen::OnHomeClicked() {
    NoteLeavingForGarage();
    const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance();
    if (!scenes) {
        Log::Error("[MultiplayerPause] No SceneManager available to return to the main menu.");
        return;
    }
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        multiplayer->NoteSessionEndReason("home_button");
    }
    scenes->LoadMainMenuScene();
}

} // namespace tolvane
