/*
 * Keeps the books on which screen is active, which views are open and where Back leads. Each
 * switch, forward or back, ends up in one coroutine that hides the last target, shows the new one
 * and only then records it as active and in the history. Switches may overlap, so each takes a
 * number, and one that finds a newer number gives up without touching the records. Separately,
 * views that come and go update the list of open views, whose topmost entry decides what Back acts
 * on and which view is told that it is hovered.
 */
#include "ui/navigation/GameUIManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "foundation/helpers/OtherExtensions.h"

#include <algorithm>
#include <ranges>

namespace tolvane {
namespace {

bool StaysUnlisted(const UIViewBase& view) {
    const auto* overlay = dynamic_cast<const OverlayBase*>(&view);
    return overlay && overlay->HideFromActiveUis();
}

} // namespace

Task<> GameUIManager::SwitchScreenAsync(Ref<ScreenBase> toScreen, bool immediate, UIData uiData) {
    return SwitchScreenAsyncInternal({toScreen, std::move(uiData)}, immediate, Direction::Forward);
}

void GameUIManager::SwitchScreen(Ref<ScreenBase> toScreen, bool immediate, UIData uiData) {
    SwitchScreenAsync(toScreen, immediate, std::move(uiData)).Forget();
}

Task<bool> GameUIManager::BackAsync(bool immediate, UIData uiData) {
    const Ref<UIViewBase> top = CurrentActiveView();
    const Ref<ScreenBase> screen = ActiveScreen().screen;
    // Refuses while the top view or the active screen is still moving, so a second press during a
    // transition does not go back twice.
    if (!top || !top->CanBackNow() || top->IsInTransition() || (screen && screen->IsInTransition())) {
        co_return false;
    }
    // A popup or overlay on top is only closed; the screen below and its history stay as they are.
    if (!dynamic_cast<ScreenBase*>(top.Get())) {
        co_await top->HideAsync(immediate, true);
        co_return true;
    }
    if (screen && screen->HaveCustomBackAction()) {
        // A throwing custom action is logged and answered with false, so the exception does not
        // leave the coroutine.
        try {
            screen->OnCustomBackAction();
        } catch (const std::exception& error) {
            OtherExtensions::LogException(error);
            co_return false;
        }
        co_return true;
    }

    std::vector<OpenedScreen>& history = _live.screenHistory;
    // The last entry is the current screen, so at least two are needed to have somewhere to go.
    if (history.size() < 2) {
        co_return false;
    }
    // Only the current screen is dropped here; its predecessor is copied and stays. From menu,
    // map, shop this leaves menu, map. When the switch completes, map is popped and pushed again
    // with its data. If a forward switch to another screen overtakes it, map is still there to go
    // back to.
    history.pop_back();
    OpenedScreen previous = history.back();
    if (uiData.has_value()) {
        previous.data = std::move(uiData);
    }
    co_await SwitchScreenAsyncInternal(std::move(previous), immediate, Direction::Back);
    co_return true;
}

bool GameUIManager::Back(bool immediate, UIData uiData) {
    BackAsync(immediate, std::move(uiData)).Forget();
    return true;
}

void GameUIManager::RebaseBackHistory() {
    // With a single entry left, BackAsync has no earlier screen to go to.
    _live.screenHistory = {ActiveScreen()};
}

void GameUIManager::ShowPopup(Ref<PopupBase> popup, bool immediate, UIData uiData) {
    popup->ShowAsync(immediate, std::move(uiData), true).Forget();
}

void GameUIManager::HidePopup(Ref<PopupBase> popup, bool immediate) {
    popup->HideAsync(immediate, true).Forget();
}

void GameUIManager::ShowOverlayUI(Ref<OverlayBase> overlay, bool immediate, UIData uiData) {
    overlay->ShowAsync(immediate, std::move(uiData), true).Forget();
}

void GameUIManager::HideOverlayUI(Ref<OverlayBase> overlay, bool immediate) {
    overlay->HideAsync(immediate, true).Forget();
}

void GameUIManager::CloseAllPopups(bool immediate) {
    for (const Ref<PopupBase>& popup : allPopups) {
        if (popup && popup->ShowingOrShown()) {
            HidePopup(popup, immediate);
        }
    }
}

void GameUIManager::CloseAllOverlays(bool immediate) {
    for (const Ref<OverlayBase>& overlay : allOverlays) {
        // Overlays that must always show are spared, so OnStart can close the rest first and open
        // those afterwards.
        if (overlay && overlay->ShowingOrShown() && !overlay->AlwaysShow()) {
            HideOverlayUI(overlay, immediate);
        }
    }
}

void GameUIManager::ForceCloseAllScreens() {
    for (const Ref<ScreenBase>& screen : allScreens) {
        if (screen) {
            screen->HideAsync(true, false).Forget();
        }
    }
}

void GameUIManager::OpenOverlaysThatMustBeAlwaysOpened() {
    for (const Ref<OverlayBase>& overlay : allOverlays) {
        if (overlay && overlay->AlwaysShow()) {
            ShowOverlayUI(overlay, true);
        }
    }
}

void GameUIManager::OnBeforeShowingAnyUIView(Ref<UIViewBase> view) {
    // A view already listed is not added twice, so showing it again neither moves it up nor sends
    // any notice.
    if (std::ranges::count(CurrentActiveUIs(), view) > 0 || StaysUnlisted(*view)) {
        return;
    }
    const Ref<UIViewBase> covered = CurrentActiveView();
    _live.currentActiveUIs.push_back(view);
    OnOnyUIViewShowed();
    // A tab is listed but never counts as the top view. Opening one leaves the covered view on
    // top, and it is then not told that it lost the hover.
    if (covered && covered != CurrentActiveView()) {
        covered->InvokeOnUnHovered();
    }
}

void GameUIManager::OnHiddenAnyUIView(Ref<UIViewBase> view) {
    // Read before the erase, to tell whether the top has really changed. Hiding a view further
    // down leaves the same top, which then gets no second OnHovered.
    const Ref<UIViewBase> formerTop = CurrentActiveView();
    if (std::erase(_live.currentActiveUIs, view) == 0) {
        return;
    }
    OnOnyUIViewHide();
    // A view on its way out has had its OnUnHovered, and would get no second one.
    const Ref<UIViewBase> top = CurrentActiveView();
    if (formerTop && top && top != formerTop && top->VisibilityState() != UIViewBase::UIVisibilityState::Hiding) {
        top->InvokeOnHovered();
    }
}

// Searches from the newest view down, passing over emptied references, tabs and unlisted overlays.
// Empty when nothing else is open.
Ref<UIViewBase> GameUIManager::CurrentActiveView() const {
    for (const Ref<UIViewBase>& view : CurrentActiveUIs() | std::views::reverse) {
        if (view && view->ViewType() != UIViewBase::ViewTypeEnum::TabBase && !StaysUnlisted(*view)) {
            return view;
        }
    }
    return {};
}

void GameUIManager::OnStart() {
    ForceCloseAllScreens();
    CloseAllPopups();
    CloseAllOverlays();
    OpenOverlaysThatMustBeAlwaysOpened();
    if (autoOpenScreen) {
        SwitchScreen(autoOpenScreen, true);
    }
}

Task<> GameUIManager::SwitchScreenAsyncInternal(OpenedScreen target, bool immediate, Direction direction) {
    if (!target.screen) {
        Log::Error("[GameUIManager] SwitchScreen called with a null screen. Screen switch aborted.");
        co_return;
    }
    const unsigned thisSwitch = ++_live.switches;
    // Hides the latest target rather than the active screen, because an overtaken switch may have
    // begun to show a screen that never became active. Clearing the field first keeps a switch
    // started from within the hiding from hiding the same screen again.
    if (const Ref<ScreenBase> leaving = std::exchange(_live.latestTarget, {})) {
        leaving->HideAsync(false, true).Forget();
    }
    // Hiding can run code that starts another switch; that newer one then owns the target, and
    // this one must not overwrite it.
    if (thisSwitch != _live.switches) {
        co_return;
    }
    _live.latestTarget = target.screen;
    co_await target.screen->ShowAsync(immediate, target.data, true);
    // Much can happen during the wait: a newer switch may have begun, or the screen may be gone.
    // Either way nothing is recorded.
    if (thisSwitch != _live.switches || !target.screen) {
        co_return;
    }

    // Set before the rebase below, which rebuilds the history from the active screen and would
    // otherwise keep the former one.
    _live.activeScreen = target;
    // The entry that Back leads to stays until here, so that it is not lost when the way back is overtaken.
    if (direction == Direction::Back && !ScreenHistory().empty()) {
        _live.screenHistory.pop_back();
    }
    _live.screenHistory.push_back(target);
    if (target.screen->RebaseBackHistoryWhenOpened()) {
        RebaseBackHistory();
    }
}

void GameUIManager::LogMiss(std::string_view kind, const std::type_info& type) {
    Log::Error("{} not found for type: {}", kind, TypeName(type));
}

} // namespace tolvane
