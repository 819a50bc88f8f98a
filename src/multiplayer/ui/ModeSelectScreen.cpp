/*
 * Sends the player from the mode choice either straight into the game scene or on to the online
 * lobby. OnCreate attaches the click handlers with this screen as their key, and OnDestroy takes
 * them off by the same key. Both choices look up what they need before moving on, and leave the
 * player on this screen if it is missing.
 */
#include "multiplayer/ui/ModeSelectScreen.h"

#include "engine/core/Log.h"
#include "monetization/ads/ButtonInterstitial.h"
#include "multiplayer/session/MultiplayerAnalytics.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/ui/MultiplayerLobbyScreen.h"
#include "shell/boot/InternetRequiredGate.h"
#include "shell/scenes/CustomSceneManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
void ModeSelectScreen::OnCreate() {
    ScreenBase::OnCreate();
    if (backButton) {
        backButton->Clicked.Add(this, [this] { OnBackClicked(); });
    }
    if (singleplayerButton) {
        singleplayerButton->Clicked.Add(this, [this] { OnSingleplayerClicked(); });
    }
    if (multiplayerButton) {
        multiplayerButton->Clicked.Add(this, [this] { OnMultiplayerClicked(); });
    }
}

void ModeSelectScreen::OnDestroy() {
    for (const Ref<EnhancedButton>& button : {backButton, singleplayerButton, multiplayerButton}) {
        if (button) {
            button->Clicked.Remove(this);
        }
    }
    ScreenBase::OnDestroy();
}

void ModeSelectScreen::OnSingleplayerClicked() {
    // The pending session lives in the manager, not in a screen, so it outlasts the lobby and has
    // to be dropped before driving alone.
    if (const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance()) {
        multiplayer->ClearPendingSession(); // a request left from an earlier lobby visit
    }
    // Looked up before the report and the interstitial, so neither happens when there is nothing
    // to load.
    const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance();
    if (!scenes) {
        Log::Error("[ModeSelect] No SceneManager available to load the game scene.");
        return;
    }
    MultiplayerAnalytics::ReportModeSelected("singleplayer", false);
    ButtonInterstitial::TryShow("drive", "btn_drive");
    scenes->LoadGameScene();
}

void ModeSelectScreen::OnMultiplayerClicked() {
    // An offline press is still reported, with true as the second argument; the path that reaches
    // the lobby reports false.
    if (!InternetRequiredGate::IsOnline()) {
        RuntimeUI::ShowToast("No internet connection.");
        MultiplayerAnalytics::ReportModeSelected("multiplayer", true);
        return;
    }
    const Ref<GameUIManager> ui = GameUIManagerInstance();
    if (!ui) {
        return;
    }
    // A scene without the lobby says so, rather than leave the player at a button that does nothing.
    const Ref<MultiplayerLobbyScreen> lobby = ui->GetScreen<MultiplayerLobbyScreen>();
    if (!lobby) {
        RuntimeUI::ShowToast("Multiplayer is not available.");
        return;
    }
    MultiplayerAnalytics::ReportModeSelected("multiplayer", false);
    ui->SwitchScreen(lobby);
}

void ModeSelectScreen::OnBackClicked() {
    if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
        ui->Back();
    }
}

} // namespace tolvane
