#pragma once

#include "gameplay/screens/PausedOverlays.h"
#include "ui/navigation/ScreenBase.h"

namespace tolvane {

class EnhancedButton;

/// What the pause menus of the city have in common. The close button and Resume go back to the game, Settings opens
/// the settings screen, which comes back here, and Home leaves for the garage. While the menu shows, the overlays of
/// the HUD are set aside; they come back when the menu is left for the game, and are forgotten when it is left for the
/// garage.
class PauseMenuBase : public ScreenBase {
public:
    Ref<EnhancedButton> backButton; // resumes
    Ref<EnhancedButton> continueButton;
    Ref<EnhancedButton> settingsButton;
    Ref<EnhancedButton> homeButton;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    /// Sets the overlays of the HUD aside.
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    /// Brings the overlays back or forgets them, unless the settings screen that this opened is on its way in.
    void OnHidden(bool immediate) override;

    /// The menu is gone for the game or the garage, before its overlays come back.
    virtual void OnMenuClosed() {}

    virtual void OnResumeClicked();
    virtual void OnSettingsClicked();
    virtual void OnHomeClicked() = 0;

    /// For Home, before the garage loads: the overlays set aside are not to come back, and the garage opens as it does
    /// after a pause.
    void NoteLeavingForGarage();

private:
    PausedOverlays _suppressedOverlays;
    bool _leavingToMenu = false;
    bool _openingSettings = false;
};

} // namespace tolvane
