#pragma once

#include "gameplay/screens/PausedOverlays.h"
#include "ui/navigation/ScreenBase.h"

namespace tolvane {

class EnhancedButton;

/// The pause menu of an online session, in which time runs on: the other players keep driving, and so does the
/// player's car. It clears the HUD while it shows and brings its overlays back on resume; Home leaves the room.
class MultiplayerPauseScreen final : public ScreenBase {
public:
    Ref<EnhancedButton> backButton; // resumes
    Ref<EnhancedButton> continueButton;
    Ref<EnhancedButton> settingsButton;
    Ref<EnhancedButton> homeButton;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnResumeClicked();
    void OnSettingsClicked();
    void OnHomeClicked();

    PausedOverlays _suppressedOverlays;
    bool _leavingToMenu = false;
    bool _openingSettings = false;
};

} // namespace tolvane
