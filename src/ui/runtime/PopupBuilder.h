#pragma once

#include "engine/core/Ref.h"
#include "ui/runtime/SortOverride.h"

#include <functional>
#include <string>
#include <vector>

namespace tolvane {

class DynamicPopupBehaviour;

/// The description of a message popup.
///
///     PopupBuilder::Build("Not Available", "...").AddActionButton("Quit", Quit).Show();
struct PopupBuilder {
    enum class PopupCloseType {
        ClosedByUserClick, ///< the close button or the background
        ClosedByCode,
        ForceClosedAll,
        AutoClosed, ///< after an action
    };
    using OnPopupClosedDel = std::function<void(PopupCloseType)>;

    struct ActionButton {
        std::string text;
        std::function<void()> action; // may be empty
    };

    static PopupBuilder Build(std::string titleText, std::string bodyText, bool autoCloseOnAnyActionButtonPress = true,
                              bool activateCloseButton = false, bool closeWhenBackgroundPress = false);

    /// A text that is there already keeps its place, and gets the new action.
    PopupBuilder& AddActionButton(std::string buttonText, std::function<void()> onClick = {});
    PopupBuilder& SetPopupClosedCallback(OnPopupClosedDel callback);

    /// Without a title or a body it logs an error and shows nothing. The popup is pooled: once it has closed, the
    /// result may be showing somebody else's message.
    Ref<DynamicPopupBehaviour> Show(SortOrder overriddenSortOrder = NoSortOrder) const;

    std::string TitleText;
    std::string BodyText;
    bool AutoCloseOnAnyActionButtonPress = false;
    bool ActivateCloseButton = false;
    bool CloseWhenBackgroundPress = false;
    std::vector<ActionButton> ActionButtons;
    /// Runs once, when the popup is back in its pool.
    OnPopupClosedDel OnPopupClosedCallback;
};

} // namespace tolvane
