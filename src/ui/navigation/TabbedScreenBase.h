#pragma once

#include "ui/navigation/ScreenBase.h"
#include "ui/navigation/TabBase.h"

#include <typeinfo>
#include <vector>

namespace tolvane {

class TabButton;

/// A screen of several pages, of which one is shown at a time. It always opens on its default tab.
/// A switch that is refused logs why and changes nothing.
class TabbedScreenBase : public ScreenBase {
public:
    std::vector<Ref<TabBase>> tabs;
    std::vector<Ref<TabButton>> tabButtons;
    Ref<TabBase> defaultTab; // the first tab when left empty

    /// After each switch: the previous tab, then the active one.
    Event<Ref<TabBase>, Ref<TabBase>> OnTabChanged;

    ViewTypeEnum ViewType() const override { return ViewTypeEnum::TabbedScreenBase; }
    const std::vector<Ref<TabBase>>& Tabs() const { return tabs; }
    const std::vector<Ref<TabButton>>& TabButtons() const { return tabButtons; }
    Ref<TabBase> ActiveTab() const { return _activeTab; }
    /// -1 without an active tab.
    int GetActiveTabIndex() const;

    /// The first tab of exactly that class; a miss is logged.
    template <std::derived_from<TabBase> T>
    Ref<T> GetTab() const {
        return static_cast<T*>(FindTab(typeid(T)));
    }

    Task<> SwitchTabAsync(Ref<TabBase> tab, bool immediate = false, UIData uiData = {});
    template <class T>
    Task<> SwitchTabAsync(bool immediate = false, UIData uiData = {}) {
        if (const Ref<T> tab = GetTab<T>()) {
            co_await SwitchTabAsync(tab, immediate, std::move(uiData));
        }
    }
    /// Next and previous wrap around.
    Task<> OpenNextTabAsync(bool immediate = false, UIData uiData = {});
    Task<> OpenPreviousTabAsync(bool immediate = false, UIData uiData = {});
    Task<> OpenTabByIndexAsync(int index, bool immediate = false, UIData uiData = {});

    // The same without waiting.

    void SwitchTab(Ref<TabBase> tab, bool immediate = false, UIData uiData = {});
    template <class T>
    void SwitchTab(bool immediate = false, UIData uiData = {}) {
        SwitchTabAsync<T>(immediate, std::move(uiData)).Forget();
    }
    void OpenNextTab(bool immediate = false, UIData uiData = {});
    void OpenPreviousTab(bool immediate = false, UIData uiData = {});
    void OpenTabByIndex(int index, bool immediate = false, UIData uiData = {});

    void UpdateTabButtonStates();

protected:
    void OnCreate() override;
    void OnHovered() override;
    void OnUnHovered() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnShowed(bool immediate, const UIData& uiData) override;
    void OnBeforeHiding(bool immediate) override;
    void OnHidden(bool immediate) override;

private:
    void InitializeTabs();
    TabBase* FindTab(const std::type_info& type) const;
    bool HasTabsOrWarn() const;

    Transient<Ref<TabBase>> _activeTab;
};

} // namespace tolvane
