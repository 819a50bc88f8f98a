/*
 * Shows and hides a page through UIViewBase directly, without asking for a manager, and refuses
 * while no parent screen is set.
 */
#include "ui/navigation/TabBase.h"

#include "engine/core/Log.h"

namespace tolvane {

Task<> TabBase::ShowTabAsync(bool immediate, UIData uiData) {
    if (!HasParentScreen()) {
        Log::Error("Cannot show tab '{}' - no parent screen assigned!", Name());
        co_return;
    }
    // The screen's active tab and its buttons are not updated from here;
    // TabbedScreenBase::SwitchTabAsync does that around this call.
    co_await ShowAsync(immediate, std::move(uiData), true);
}

Task<> TabBase::HideTabAsync(bool immediate) {
    if (!HasParentScreen()) {
        Log::Error("Cannot hide tab '{}' - no parent screen assigned!", Name());
        co_return;
    }
    co_await HideAsync(immediate, true);
}

void TabBase::ShowTab(bool immediate, UIData uiData) {
    ShowTabAsync(immediate, std::move(uiData)).Forget();
}

void TabBase::HideTab(bool immediate) {
    HideTabAsync(immediate).Forget();
}

// Only logs: ShowTabAsync and HideTabAsync test the parent again, so one set later still counts.
void TabBase::OnCreate() {
    UIViewBase::OnCreate();
    if (!HasParentScreen()) {
        Log::Error("TabBase '{}' does not have a parent screen assigned! Tabs must be connected to a TabbedScreenBase.",
                   Name());
    }
}

} // namespace tolvane
