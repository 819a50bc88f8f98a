#pragma once

#include "engine/core/Transient.h"
#include "foundation/pools/IPoolCallbacks.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/UIBehaviourBase.h"

#include <functional>
#include <span>

namespace tolvane {

class Button;
class Label;
class PopupButtonBehaviour;

/// The pooled box that shows a PopupBuilder.
class DynamicPopupBehaviour final : public UIBehaviourBase<DynamicPopupBehaviour>, public IPoolCallbacks {
public:
    Ref<Label> titleText;         // optional
    Ref<Label> bodyText;          // optional
    Ref<Button> backgroundButton; // covers the screen
    Ref<Button> closeButton;      // optional
    /// The first action button; the others are copies of it beside it.
    Ref<PopupButtonBehaviour> referenceButton;
    /// Gives each shown action button the look of its place, once their captions are set: the shown ones, in order.
    std::function<void(DynamicPopupBehaviour&, std::span<const Ref<PopupButtonBehaviour>>)> dressButtons;

    static bool IsThereAnyPopupActive() { return !ActiveBehaviours().empty(); }
    static void CloseAllPopups();

    void Show(const PopupBuilder& popupBuilder, SortOrder overriddenSortOrder = NoSortOrder);
    /// Does nothing unless it is showing.
    void Close() { Close(CloseType::ClosedByCode); }

    void OnGetFromPool() override;
    void OnReturnToPool() override {}

private:
    using CloseType = PopupBuilder::PopupCloseType;

    struct Live {
        PopupBuilder builder;
        std::vector<Ref<PopupButtonBehaviour>> spawnedButtons; // kept for later messages
        SortOverride sortOverride;
        unsigned messagesShown = 0;
    };

    void OnCreate() override;
    void LayOutButtons();
    void OnActionButton(std::size_t index);
    void CloseByUserIf(bool allowed);
    void Close(CloseType reason);

    Transient<Live> _live;
};

} // namespace tolvane
