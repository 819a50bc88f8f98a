#pragma once

#include "ui/navigation/UIViewBase.h"

namespace tolvane {

class TabbedScreenBase;

/// A page of a tabbed screen. It is listed among the shown views, but is never the top one.
class TabBase : public UIViewBase {
public:
    Ref<TabbedScreenBase> parentScreen;

    ViewTypeEnum ViewType() const override { return ViewTypeEnum::TabBase; }
    Ref<TabbedScreenBase> ParentScreen() const { return parentScreen; }
    bool HasParentScreen() const { return static_cast<bool>(parentScreen); }
    void SetParentScreen(Ref<TabbedScreenBase> screen) { parentScreen = screen; }

    /// Without a parent screen, these only log an error.
    Task<> ShowTabAsync(bool immediate = false, UIData uiData = {});
    Task<> HideTabAsync(bool immediate = false);
    void ShowTab(bool immediate = false, UIData uiData = {});
    void HideTab(bool immediate = false);

protected:
    void OnCreate() override;
};

} // namespace tolvane
