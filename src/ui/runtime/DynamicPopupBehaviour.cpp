/*
 * Fills a pooled popup from a PopupBuilder, reacts to its buttons and returns it to its pool. Show
 * copies the builder into `_live`, and the click handlers read it there at each press, so handlers
 * attached once serve one message after another. The ways of closing meet in Close(CloseType),
 * which empties the builder again.
 */
#include "ui/runtime/DynamicPopupBehaviour.h"

#include "foundation/pools/IndependentPoolManager.h"
#include "ui/runtime/PopupButtonBehaviour.h"
#include "ui/runtime/RuntimeUI.h"

namespace tolvane {

void DynamicPopupBehaviour::CloseAllPopups() {
    // Loops over a copy, because closing runs callbacks that may open, close or destroy popups
    // meanwhile.
    for (const Ref<DynamicPopupBehaviour>& popup : std::vector(ActiveBehaviours())) {
        if (popup) {
            popup->Close(CloseType::ForceClosedAll);
        }
    }
}

void DynamicPopupBehaviour::Show(const PopupBuilder& popupBuilder, SortOrder overriddenSortOrder) {
    // The count tells one message from the next on the same pooled object; OnActionButton compares
    // it.
    ++_live.messagesShown;
    _live.builder = popupBuilder;
    if (titleText) {
        titleText->SetText(popupBuilder.TitleText);
    }
    if (bodyText) {
        bodyText->SetText(popupBuilder.BodyText);
    }
    LayOutButtons();
    ActivateContent();
    _live.sortOverride.Apply(Object(), overriddenSortOrder);
}

void DynamicPopupBehaviour::OnGetFromPool() {
    RuntimeUI::FillCanvas(Object());
}

void DynamicPopupBehaviour::OnCreate() {
    UIBehaviourBase::OnCreate();
    backgroundButton->Clicked.Add(this, [this] { CloseByUserIf(_live.builder.CloseWhenBackgroundPress); });
    if (closeButton) {
        closeButton->Clicked.Add(this, [this] { CloseByUserIf(_live.builder.ActivateCloseButton); });
    }
}

void DynamicPopupBehaviour::LayOutButtons() {
    const auto& actions = _live.builder.ActionButtons;
    auto& buttons = _live.spawnedButtons;
    // The list grows but never shrinks. With no actions it still takes in the reference button, so
    // that the loop below can hide it. Going from one action to three adds two copies, with
    // indices 1 and 2.
    while (buttons.size() < std::max<std::size_t>(actions.size(), 1)) {
        const Ref<PopupButtonBehaviour> added =
            buttons.empty() ? *referenceButton
                            : Instantiate(*referenceButton, {.parent = referenceButton->Object().Parent()});
        // The size is read before the push, so it is the new button's own position.
        added->button->Clicked.Add(this, [this, index = buttons.size()] { OnActionButton(index); });
        buttons.push_back(added);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i < actions.size()) {
            buttons[i]->SetButton(actions[i].text);
        }
        buttons[i]->Object().SetActive(i < actions.size());
    }
    if (closeButton) {
        closeButton->Object().SetActive(_live.builder.ActivateCloseButton);
    }
    if (dressButtons) {
        dressButtons(*this, std::span(buttons).first(std::min(actions.size(), buttons.size())));
    }
}

void DynamicPopupBehaviour::OnActionButton(std::size_t index) {
    // Close empties the builder, so a press that comes after it ends here.
    if (index >= _live.builder.ActionButtons.size()) {
        return;
    }
    // The action may close this popup, and the pool may then hand it out for the next message, which must stay open.
    const unsigned message = _live.messagesShown;
    // A copy, since the action may close the popup and so destroy the stored function while it
    // runs.
    if (const std::function<void()> action = _live.builder.ActionButtons[index].action) {
        action();
    }
    if (!IsDestroyed() && message == _live.messagesShown && _live.builder.AutoCloseOnAnyActionButtonPress) {
        Close(CloseType::AutoClosed);
    }
}

void DynamicPopupBehaviour::CloseByUserIf(bool allowed) {
    if (allowed) {
        Close(CloseType::ClosedByUserClick);
    }
}

void DynamicPopupBehaviour::Close(CloseType reason) {
    // Keeps a second call from returning the object to the pool twice.
    if (!IsActive()) {
        return;
    }
    DeactivateContent();
    _live.sortOverride.Remove();
    // Taken out before the return: the callback may show a new message on this same object, which
    // overwrites `_live.builder`.
    const PopupBuilder shown = std::exchange(_live.builder, {});
    IndependentPoolManager::Return(Object(), RuntimeUI::PopupsPoolId());
    if (shown.OnPopupClosedCallback) {
        shown.OnPopupClosedCallback(reason);
    }
}

} // namespace tolvane
