#pragma once

#include "foundation/singletons/SingletonComponent.h"
#include "ui/navigation/OverlayBase.h"
#include "ui/navigation/PopupBase.h"
#include "ui/navigation/ScreenBase.h"
#include "ui/navigation/TabBase.h"

#include <typeinfo>
#include <vector>

namespace tolvane {

/// The navigation of one scene: it finds the scene's views, keeps the open screen and the way back, and knows which of
/// the shown views is on top. The lists may hold empty and dead references.
class GameUIManager final : public SingletonComponent<GameUIManager> {
public:
    struct OpenedScreen {
        Ref<ScreenBase> screen;
        UIData data;
    };

    Ref<ScreenBase> autoOpenScreen; // opened at the start
    std::vector<Ref<ScreenBase>> allScreens;
    std::vector<Ref<PopupBase>> allPopups;
    std::vector<Ref<OverlayBase>> allOverlays;
    std::vector<Ref<TabBase>> allTabs;

    /// A view has joined, or has left, `CurrentActiveUIs`.
    static inline StaticEvent<> OnOnyUIViewShowed;
    static inline StaticEvent<> OnOnyUIViewHide;

    // The first view of exactly that class; a miss is logged.

    template <std::derived_from<ScreenBase> T>
    Ref<T> GetScreen() const {
        return Find<T>(allScreens, "UI");
    }
    template <std::derived_from<PopupBase> T>
    Ref<T> GetPopup() const {
        return Find<T>(allPopups, "UI");
    }
    template <std::derived_from<OverlayBase> T>
    Ref<T> GetOverlayUI() const {
        return Find<T>(allOverlays, "UI");
    }
    template <std::derived_from<TabBase> T>
    Ref<T> GetTab() const {
        return Find<T>(allTabs, "Tab");
    }

    /// Starts hiding the open screen, never immediately, and shows the target, which becomes the active screen once it
    /// is shown. A later switch overtakes this one: the target is hidden again and stays out of the history.
    Task<> SwitchScreenAsync(Ref<ScreenBase> toScreen, bool immediate = false, UIData uiData = {});
    void SwitchScreen(Ref<ScreenBase> toScreen, bool immediate = false, UIData uiData = {});
    template <class T>
    Task<> SwitchScreenAsync(bool immediate = false, UIData uiData = {}) {
        return SwitchScreenAsync(GetScreen<T>(), immediate, std::move(uiData));
    }
    template <class T>
    void SwitchScreen(bool immediate = false, UIData uiData = {}) {
        SwitchScreen(GetScreen<T>(), immediate, std::move(uiData));
    }

    /// Hides the top view, or for a screen runs its own back action or returns to the screen before, with the data it
    /// had unless new data is given. False when no step was taken.
    Task<bool> BackAsync(bool immediate = false, UIData uiData = {});
    /// Does not wait, and so always answers true.
    bool Back(bool immediate = false, UIData uiData = {});
    /// Leaves the active screen as the only entry of the history.
    void RebaseBackHistory();

    // None of these waits for the transitions that it starts.

    void ShowPopup(Ref<PopupBase> popup, bool immediate = false, UIData uiData = {});
    void HidePopup(Ref<PopupBase> popup, bool immediate = false);
    void ShowOverlayUI(Ref<OverlayBase> overlay, bool immediate = false, UIData uiData = {});
    void HideOverlayUI(Ref<OverlayBase> overlay, bool immediate = false);
    void CloseAllPopups(bool immediate = false);
    /// Spares those that are always shown.
    void CloseAllOverlays(bool immediate = false);
    /// Every screen, shown or not, gets OnHidden and no other hook.
    void ForceCloseAllScreens();
    void OpenOverlaysThatMustBeAlwaysOpened();

    /// The views' reports.
    void OnBeforeShowingAnyUIView(Ref<UIViewBase> view);
    void OnHiddenAnyUIView(Ref<UIViewBase> view);

    /// The top view; never a tab.
    Ref<UIViewBase> CurrentActiveView() const;
    /// In the order in which they began to show.
    const std::vector<Ref<UIViewBase>>& CurrentActiveUIs() const { return _live.currentActiveUIs; }
    const OpenedScreen& ActiveScreen() const { return _live.activeScreen; }
    /// Oldest first.
    const std::vector<OpenedScreen>& ScreenHistory() const { return _live.screenHistory; }
    const std::vector<Ref<OverlayBase>>& Overlays() const { return allOverlays; }

private:
    enum class Direction { Forward, Back };

    struct Live {
        OpenedScreen activeScreen;
        std::vector<OpenedScreen> screenHistory;
        std::vector<Ref<UIViewBase>> currentActiveUIs;
        Ref<ScreenBase> latestTarget; // ahead of the active screen while a switch is under way
        unsigned switches = 0;
    };

    void OnStart() override;
    Task<> SwitchScreenAsyncInternal(OpenedScreen target, bool immediate, Direction direction);

    template <class T, class View>
    static Ref<T> Find(const std::vector<Ref<View>>& views, std::string_view kind) {
        for (const Ref<View>& view : views) {
            if (View* const candidate = view.Get(); candidate && typeid(*candidate) == typeid(T)) {
                return static_cast<T*>(candidate);
            }
        }
        LogMiss(kind, typeid(T));
        return {};
    }
    static void LogMiss(std::string_view kind, const std::type_info& type);

    Transient<Live> _live;
};

} // namespace tolvane
