/*
 * Collects a popup's texts, buttons and callback, and passes them to RuntimeUI. Show leaves the
 * builder unchanged, so it can be shown again.
 */
#include "ui/runtime/PopupBuilder.h"

#include "foundation/helpers/OtherExtensions.h"
#include "ui/runtime/RuntimeUI.h"

#include <algorithm>

namespace tolvane {

PopupBuilder PopupBuilder::Build(std::string titleText, std::string bodyText, bool autoCloseOnAnyActionButtonPress,
                                 bool activateCloseButton, bool closeWhenBackgroundPress) {
    // Filled by position: the order must match the fields in the struct, where swapped flags would
    // still compile.
    return {std::move(titleText), std::move(bodyText), autoCloseOnAnyActionButtonPress, activateCloseButton,
            closeWhenBackgroundPress};
}

PopupBuilder& PopupBuilder::AddActionButton(std::string buttonText, std::function<void()> onClick) {
    // The caption is the key: adding "OK", "Cancel" and "OK" gives two buttons, "OK" first with
    // its last action.
    const auto existing = std::ranges::find(ActionButtons, buttonText, &ActionButton::text);
    if (existing != ActionButtons.end()) {
        existing->action = std::move(onClick);
    } else {
        ActionButtons.push_back({std::move(buttonText), std::move(onClick)});
    }
    return *this;
}

PopupBuilder& PopupBuilder::SetPopupClosedCallback(OnPopupClosedDel callback) {
    OnPopupClosedCallback = std::move(callback);
    return *this;
}

Ref<DynamicPopupBehaviour> PopupBuilder::Show(SortOrder overriddenSortOrder) const {
    // The title is checked first, so if both are missing the log names only TitleText.
    if (TitleText.empty() || BodyText.empty()) {
        OtherExtensions::LogException(std::invalid_argument(TitleText.empty() ? "TitleText" : "BodyText"));
        return {};
    }
    return RuntimeUI::ShowPopup(*this, overriddenSortOrder);
}

} // namespace tolvane
