/*
 * Handles the clicks and show data of three popups. The two room popups leave a pending request
 * with the MultiplayerManager, hide, and then call StartGameLoad, which acts on that request, so
 * it must be set first. The disconnect popup goes the other way, undoing pause state before it
 * loads the main menu. Popups can be shown more than once, so OnBeforeShowing resets what the last
 * visit left behind.
 */
#include "multiplayer/ui/RoomPopups.h"

#include "engine/audio/SoundListener.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextField.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/hud/UIFx.h"
#include "multiplayer/session/MultiplayerAnalytics.h"
#include "multiplayer/session/MultiplayerConfig.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/ui/DisconnectedPopup.h"
#include "multiplayer/ui/MultiplayerLobbyScreen.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/MainMenuSceneLoader.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"

namespace tolvane {
namespace {

void MaskAsPassword(TextField& field) {
    field.characterLimit = MultiplayerConfig::MaxPasswordChars;
    field.isPassword = true;
}

// Handlers are registered under the popup's address, so the same address removes them. This must
// happen before the popup is gone, or a button that outlives it would call into freed memory.
// Buttons that aren't wired are skipped.
void Unwire(std::initializer_list<Ref<EnhancedButton>> buttons, const void* owner) {
    for (const Ref<EnhancedButton>& button : buttons) {
        if (button) {
            button->Clicked.Remove(owner);
        }
    }
}

} // namespace

// Create

void CreateRoomPopup::OnCreate() {
    PopupBase::OnCreate();
    if (roomNameInput) {
        roomNameInput->characterLimit = MultiplayerConfig::MaxRoomNameChars;
    }
    if (passwordInput) {
        MaskAsPassword(*passwordInput);
    }
    ListenToClicks(createButton, this, &CreateRoomPopup::OnCreateClicked);
    if (closeButton) {
        closeButton->Clicked.Add(this, [this] { Hide(); });
    }
}

void CreateRoomPopup::OnDestroy() {
    Unwire({createButton, closeButton}, this);
    PopupBase::OnDestroy();
}

void CreateRoomPopup::OnBeforeShowing(bool immediate, const UIData& uiData) {
    PopupBase::OnBeforeShowing(immediate, uiData);
    // Clears what was typed last time, so that an old password isn't carried into the next room.
    for (const Ref<TextField>& field : {roomNameInput, passwordInput}) {
        if (field) {
            field->SetTextSilently("");
        }
    }
    if (createButton) {
        // OnCreateClicked leaves the button disabled, so each showing has to enable it again.
        createButton->SetInteractable(true);
    }
}

void CreateRoomPopup::OnCreateClicked() {
    // Checked before anything changes: on failure the popup stays open with its texts and a live
    // button.
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (!multiplayer) {
        Log::Error("[CreateRoomPopup] MultiplayerManager is not available; room creation aborted.");
        return;
    }
    // A field that isn't wired counts as empty text.
    const std::string name = roomNameInput ? roomNameInput->Text() : std::string();
    const std::string password = passwordInput ? passwordInput->Text() : std::string();
    if (createButton) {
        // Stops a second click from making another request while the popup is on its way out.
        createButton->SetInteractable(false);
    }
    multiplayer->SetPendingCreate(name, password);
    Hide();
    MultiplayerLobbyScreen::StartGameLoad();
}

// Password

void PasswordPopup::OnCreate() {
    PopupBase::OnCreate();
    if (passwordInput) {
        MaskAsPassword(*passwordInput);
    }
    ListenToClicks(joinButton, this, &PasswordPopup::OnJoinClicked);
    if (cancelButton) {
        cancelButton->Clicked.Add(this, [this] { Hide(); });
    }
}

void PasswordPopup::OnDestroy() {
    Unwire({joinButton, cancelButton}, this);
    PopupBase::OnDestroy();
}

void PasswordPopup::OnBeforeShowing(bool immediate, const UIData& uiData) {
    PopupBase::OnBeforeShowing(immediate, uiData);
    // The cast gives null unless the data holds exactly a RoomEntry. The entry is then copied, so
    // the popup doesn't depend on the lobby's list, which may change while the player types.
    const auto* const room = std::any_cast<RoomEntry>(&uiData);
    _session = room ? std::optional<RoomEntry>(*room) : std::nullopt;
    if (passwordInput) {
        passwordInput->SetTextSilently("");
    }
    if (titleText) {
        titleText->SetText(_session ? MultiplayerManager::GetRoomDisplayName(*_session) : "PRIVATE ROOM");
    }
    if (joinButton) {
        // Enables the button again after an earlier join, but not without a room to join.
        joinButton->SetInteractable(_session.has_value());
    }
    if (!_session) {
        Log::Error("[PasswordPopup] Opened without a valid room entry; JOIN is disabled.");
    }
}

void PasswordPopup::OnJoinClicked() {
    // Covers a click that arrives although the button was disabled for want of a room.
    if (!_session) {
        RuntimeUI::ShowToast("Room is no longer available.");
        Hide();
        return;
    }
    const std::string typed = passwordInput ? passwordInput->Text() : std::string();
    // A first check on this side gives an answer without loading the game. A wrong password leaves
    // the popup open, the text in place and the button live, so the player can correct it.
    if (!MultiplayerManager::CheckSessionPassword(*_session, typed)) {
        RuntimeUI::ShowToast("Wrong password.");
        MultiplayerAnalytics::ReportWrongPassword();
        if (passwordInput) {
            UIFx::Punch(&passwordInput->GetTransform(), 0.14f, 0.28f);
        }
        return;
    }
    const Ref<MultiplayerManager> multiplayer = MultiplayerManager::Instance();
    if (!multiplayer) {
        Log::Error("[PasswordPopup] MultiplayerManager is not available; join aborted.");
        return;
    }
    if (joinButton) {
        joinButton->SetInteractable(false);
    }
    // The server checks the password too: the request keeps what was typed, and sends only a salted proof of it.
    multiplayer->SetPendingJoin(*_session, typed);
    Hide();
    MultiplayerLobbyScreen::StartGameLoad();
}

// Disconnected

void DisconnectedPopup::OnCreate() {
    PopupBase::OnCreate();
    ListenToClicks(mainMenuButton, this, &DisconnectedPopup::OnMainMenuClicked);
}

void DisconnectedPopup::OnDestroy() {
    Unwire({mainMenuButton}, this);
    PopupBase::OnDestroy();
}

void DisconnectedPopup::OnBeforeShowing(bool immediate, const UIData& uiData) {
    PopupBase::OnBeforeShowing(immediate, uiData);
    // The data must be a std::string; a string literal or a string_view fails the cast and gets
    // the default message, as does an empty string.
    const auto* const text = std::any_cast<std::string>(&uiData);
    if (messageText) {
        messageText->SetText(text && !text->empty() ? *text : std::string(DefaultMessage));
    }
    if (mainMenuButton) {
        mainMenuButton->SetInteractable(true);
    }
    MultiplayerAnalytics::ReportDisconnectPopupShown();
}

void DisconnectedPopup::OnMainMenuClicked() {
    if (mainMenuButton) {
        // One click is enough; OnBeforeShowing makes the button live again for the next
        // disconnect.
        mainMenuButton->SetInteractable(false);
    }
    // Time scale and sound pause are global and would outlast this popup, so they are put back
    // before the menu loads.
    Time::SetScale(1.0f);
    SoundListener::SetPaused(false);
    MainMenuSceneLoader::NoteReopenFromPause();
    Hide();
    if (const Ref<CustomSceneManager> scenes = CustomSceneManager::Instance()) {
        scenes->LoadMainMenuScene();
    } else {
        Log::Error("[DisconnectedPopup] No SceneManager available to return to the main menu.");
    }
}

} // namespace tolvane
