/*
 * Shows the player's name on a chip and lets it be changed in a panel. Typed text passes two
 * filters: one character by character, then `SanitizePlayerName` when editing ends and again on
 * saving. Until the save button is pressed the text lives in the field alone. The chip is redrawn
 * by the save's events, not by the panel, so it also follows a name changed elsewhere or a reset.
 */
#include "garage/menu/PlayerNameWidget.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextField.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/hud/UIFx.h"
#include "shell/save/PlayerNameGenerator.h"
#include "shell/save/SaveManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"
#include "ui/widgets/OptionalParts.h"

namespace tolvane {
namespace {

constexpr float BumpStrength = 0.14f;
constexpr float BumpSeconds = 0.28f;

void Punch(const auto& target) {
    if (target) {
        UIFx::Punch(&target->GetTransform(), BumpStrength, BumpSeconds);
    }
}

} // namespace

bool PlayerNameWidget::IsPanelOpen() const {
    return editPanelRoot && editPanelRoot->IsActive();
}

void PlayerNameWidget::OnCreate() {
    Wire(chipButton, this, [this] { OpenPanel(); });
    Wire(dimButton, this, [this] { ClosePanel(); });
    Wire(closeButton, this, [this] { ClosePanel(); });
    Wire(randomButton, this, [this] { OnRandomClicked(); });
    Wire(saveButton, this, [this] { OnSaveClicked(); });
    if (nameInput) {
        nameInput->characterLimit = SaveManager::PlayerNameMaxLength;
        nameInput->validator = &PlayerNameWidget::ValidateNameChar;
        nameInput->EditEnded.Add(this, &PlayerNameWidget::OnNameEditEnded);
    }
}

void PlayerNameWidget::OnEnable() {
    SubscribeToSaveEvents();
    // An edit panel left open when the widget was disabled does not come back with it.
    if (editPanelRoot) {
        editPanelRoot->SetActive(false);
    }
    RefreshChip();
    if (chipButton && chipButton->Object().IsActive()) {
        UIFx::FadeSlideIn(&chipButton->Object(), {0.0f, 90.0f}, 0.3f, 0.08f);
    }
}

void PlayerNameWidget::OnDisable() {
    UnsubscribeFromSaveEvents();
}

void PlayerNameWidget::OnDestroy() {
    Unwire({chipButton, dimButton, closeButton, randomButton, saveButton}, this);
    if (nameInput) {
        nameInput->EditEnded.Remove(this);
    }
    UnsubscribeFromSaveEvents();
}

void PlayerNameWidget::SubscribeToSaveEvents() {
    // Removing first keeps a repeated call from registering the handlers twice.
    UnsubscribeFromSaveEvents();
    SaveManager::OnPlayerNameChanged.Add(this, [this](const std::string&) { RefreshChip(); });
    SaveManager::OnSaveReset.Add(this, [this] { RefreshChip(); });
}

void PlayerNameWidget::UnsubscribeFromSaveEvents() {
    SaveManager::OnPlayerNameChanged.Remove(this);
    SaveManager::OnSaveReset.Remove(this);
}

void PlayerNameWidget::RefreshChip() {
    if (chipNameText) {
        chipNameText->SetText(SaveManager::PlayerName());
    }
}

void PlayerNameWidget::OpenPanel() {
    // Does nothing when the panel is already open, as filling the field again would overwrite what
    // the player is typing.
    if (!editPanelRoot || editPanelRoot->IsActive()) {
        return;
    }
    editPanelRoot->SetActive(true);
    if (nameInput) {
        nameInput->SetTextSilently(SaveManager::PlayerName());
    }
    if (cardRoot) {
        UIFx::PopIn(&cardRoot->GetTransform(), 0.0f, 0.22f, 0.7f);
    }
}

void PlayerNameWidget::ClosePanel() {
    // Whatever was typed is dropped.
    if (editPanelRoot) {
        editPanelRoot->SetActive(false);
    }
}

// Returns the character to keep it, or zero to refuse it. Only unaccented Latin letters, digits,
// space and underscore pass: `a` stays, `é` and `-` do not.
char32_t PlayerNameWidget::ValidateNameChar(const std::string&, int, char32_t character) {
    const bool letter = (character >= U'A' && character <= U'Z') || (character >= U'a' && character <= U'z');
    const bool digit = character >= U'0' && character <= U'9';
    return letter || digit || character == U' ' || character == U'_' ? character : U'\0';
}

void PlayerNameWidget::OnRandomClicked() {
    if (!nameInput) {
        return;
    }
    // Only fills the field; the generated name still has to be saved.
    nameInput->SetTextSilently(PlayerNameGenerator::Generate());
    Punch(randomButton);
}

void PlayerNameWidget::OnNameEditEnded(const std::string& text) {
    // A name that is too short is left as typed, for the player to finish.
    const std::optional<std::string> clean = SaveManager::SanitizePlayerName(text);
    // Writes back only a cleaned name that differs from the text.
    if (clean && *clean != text && nameInput) {
        nameInput->SetTextSilently(*clean);
    }
}

void PlayerNameWidget::OnSaveClicked() {
    // Cleans the field's present text again and does not depend on the edit-ended handler having
    // run. A missing field is treated like an unusable name.
    const std::optional<std::string> clean =
        nameInput ? SaveManager::SanitizePlayerName(nameInput->Text()) : std::nullopt;
    if (!clean) {
        RuntimeUI::ShowToast(fmt::format("Name must be at least {} characters", SaveManager::PlayerNameMinLength));
        // The panel stays open, so the player can correct the name.
        Punch(cardRoot);
        return;
    }
    // An unchanged name closes the panel without a write or a message.
    if (*clean != SaveManager::PlayerName()) {
        SaveManager::TrySetPlayerName(*clean);
        SaveManager::Save();
        RuntimeUI::ShowToast("Name updated");
    }
    ClosePanel();
}

} // namespace tolvane
