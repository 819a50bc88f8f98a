/*
 * Moves between the tabs of a screen: next, previous and by index all end in SwitchTabAsync, which
 * checks the tab, starts hiding the old one and waits for the new one. The screen's own hooks
 * drive the tabs too: those left shown are hidden before it shows, the default opens once it is
 * shown, and the active one hides along with it and is then forgotten. InitializeTabs has to come
 * before any switch, since it links the tabs to this screen and a tab without a parent refuses to
 * show.
 */
#include "ui/navigation/TabbedScreenBase.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "ui/navigation/TabButton.h"

#include <algorithm>

namespace tolvane {
namespace {

bool IsShown(const Ref<TabBase>& tab) {
    return tab && tab->ShowingOrShown();
}

} // namespace

int TabbedScreenBase::GetActiveTabIndex() const {
    const auto found = std::ranges::find(tabs, ActiveTab());
    // An empty active tab could match an empty entry: with tabs {A, empty, C} and none active, the
    // search alone would give 1 instead of -1.
    return ActiveTab() && found != tabs.end() ? static_cast<int>(found - tabs.begin()) : -1;
}

Task<> TabbedScreenBase::SwitchTabAsync(Ref<TabBase> tab, bool immediate, UIData uiData) {
    if (!tab) {
        Log::Error("Cannot switch to null tab!");
        co_return;
    }
    if (std::ranges::count(tabs, tab) == 0) {
        Log::Error("Tab '{}' does not belong to screen '{}'!", tab->Name(), Name());
        co_return;
    }
    const Ref<TabBase> previous = ActiveTab();
    // A target that is still the active tab but no longer shown passes this test and is shown
    // again.
    if (IsShown(previous)) {
        if (previous == tab) {
            co_return;
        }
        // Not awaited, so the old tab leaves while the new one arrives.
        previous->HideTab(immediate);
    }
    // Set before the wait, so that a switch starting meanwhile finds this tab and hides it.
    _activeTab = tab;
    co_await tab->ShowTabAsync(immediate, std::move(uiData));
    // The screen may be destroyed during the wait. The active tab is read afresh: if X to A is
    // overtaken by B while A is showing, this raises (X, B), and the switch to B raises (A, B).
    if (!IsDestroyed()) {
        UpdateTabButtonStates();
        OnTabChanged(previous, ActiveTab());
    }
}

Task<> TabbedScreenBase::OpenNextTabAsync(bool immediate, UIData uiData) {
    if (HasTabsOrWarn()) {
        // With three tabs, index 2 leads to 3 % 3 = 0, and -1, for no active tab, leads to 0 as
        // well. HasTabsOrWarn keeps the divisor above zero.
        co_await SwitchTabAsync(tabs[(GetActiveTabIndex() + 1) % tabs.size()], immediate, std::move(uiData));
    }
}

Task<> TabbedScreenBase::OpenPreviousTabAsync(bool immediate, UIData uiData) {
    if (HasTabsOrWarn()) {
        const int index = GetActiveTabIndex();
        // Index 0 and -1 both lead to the last tab.
        co_await SwitchTabAsync(index > 0 ? tabs[index - 1] : tabs.back(), immediate, std::move(uiData));
    }
}

Task<> TabbedScreenBase::OpenTabByIndexAsync(int index, bool immediate, UIData uiData) {
    if (index < 0 || index >= std::ssize(tabs)) {
        Log::Error("Tab index {} is out of range (0-{}) in '{}'", index, std::ssize(tabs) - 1, Name());
        co_return;
    }
    co_await SwitchTabAsync(tabs[index], immediate, std::move(uiData));
}

void TabbedScreenBase::SwitchTab(Ref<TabBase> tab, bool immediate, UIData uiData) {
    SwitchTabAsync(tab, immediate, std::move(uiData)).Forget();
}

void TabbedScreenBase::OpenNextTab(bool immediate, UIData uiData) {
    OpenNextTabAsync(immediate, std::move(uiData)).Forget();
}

void TabbedScreenBase::OpenPreviousTab(bool immediate, UIData uiData) {
    OpenPreviousTabAsync(immediate, std::move(uiData)).Forget();
}

void TabbedScreenBase::OpenTabByIndex(int index, bool immediate, UIData uiData) {
    OpenTabByIndexAsync(index, immediate, std::move(uiData)).Forget();
}

void TabbedScreenBase::UpdateTabButtonStates() {
    for (const Ref<TabButton>& button : tabButtons) {
        if (button) {
            button->SetActiveState(button->TargetTab().Get() == ActiveTab().Get());
        }
    }
}

void TabbedScreenBase::OnCreate() {
    ScreenBase::OnCreate();
    InitializeTabs();
}

void TabbedScreenBase::OnHovered() {
    for (const Ref<TabBase>& tab : tabs) {
        if (IsShown(tab)) {
            tab->InvokeOnHovered();
        }
    }
}

void TabbedScreenBase::OnUnHovered() {
    for (const Ref<TabBase>& tab : tabs) {
        if (IsShown(tab)) {
            tab->InvokeOnUnHovered();
        }
    }
}

// A default tab still active and shown would make SwitchTabAsync return early from OnShowed, and
// the new data would not reach it.
void TabbedScreenBase::OnBeforeShowing(bool, const UIData&) {
    for (const Ref<TabBase>& tab : tabs) {
        if (IsShown(tab)) {
            tab->HideTab(true);
        }
    }
}

void TabbedScreenBase::OnShowed(bool immediate, const UIData& uiData) {
    if (defaultTab) {
        SwitchTab(defaultTab, immediate, uiData);
    }
}

void TabbedScreenBase::OnBeforeHiding(bool immediate) {
    if (IsShown(ActiveTab())) {
        ActiveTab()->HideTab(immediate);
    }
}

void TabbedScreenBase::OnHidden(bool) {
    _activeTab = Ref<TabBase>();
    UpdateTabButtonStates();
}

void TabbedScreenBase::InitializeTabs() {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i]) {
            tabs[i]->SetParentScreen(this);
        } else {
            Log::Error("Null tab at index {} in TabbedScreenBase '{}'", i, Name());
        }
    }
    if (!defaultTab && !tabs.empty()) {
        // If the first entry is empty, the default stays empty and OnShowed opens no tab.
        defaultTab = tabs.front();
        Log::Info("No default tab set for '{}', using first tab.", Name());
    }
    // A default outside the list is kept, and SwitchTabAsync then refuses it at each opening.
    if (defaultTab && std::ranges::count(tabs, defaultTab) == 0) {
        Log::Error("Default tab '{}' is not in the tabs array!", defaultTab->Name());
    }
}

TabBase* TabbedScreenBase::FindTab(const std::type_info& type) const {
    for (const Ref<TabBase>& tab : tabs) {
        // The exact match on the dynamic type is what makes the static_cast in GetTab valid; a
        // class derived from the one asked for does not count.
        if (TabBase* const candidate = tab.Get(); candidate && typeid(*candidate) == type) {
            return candidate;
        }
    }
    Log::Error("Tab of type '{}' not found in screen '{}'!", TypeName(type), Name());
    return nullptr;
}

bool TabbedScreenBase::HasTabsOrWarn() const {
    if (tabs.empty()) {
        Log::Warning("No tabs available in '{}'", Name());
    }
    return !tabs.empty();
}

} // namespace tolvane
