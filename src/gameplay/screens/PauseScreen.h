#pragma once

#include "gameplay/screens/PauseMenuBase.h"

#include <string_view>
#include <vector>

namespace tolvane {

class CanvasImage;
class Label;

/// The pause menu of the city when playing alone. While it is open, or the settings screen that it opened, game time
/// stands still and all sound is paused; the overlays of the HUD are set aside and come back on resume with their last
/// data. It shows the way to the next distance milestones and the pause MREC, and offers Resume, Settings and Home.
///
/// Opened with `Open()` or `GameUIManager::SwitchScreen<PauseScreen>`; left by Resume (which goes back to the gameplay
/// screen), by a back navigation, or by Home, which loads the garage.
class PauseScreen final : public PauseMenuBase {
public:
    /// One upcoming milestone: how far along, and what it pays. Any part may be missing.
    struct ProgressionRowView {
        Ref<CanvasImage> fillImage; // filled from 0 km
        Ref<Label> distanceText;
        Ref<Label> rewardText;
    };

    static constexpr std::string_view DrivenDistanceHex = "#FBC30C";

    std::vector<ProgressionRowView> progressionRows; // the next milestone first

private:
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;
    void OnMenuClosed() override { ResumeTimeAndAudio(); }

    void OnResumeClicked() override;
    void OnSettingsClicked() override;
    void OnHomeClicked() override;

    void RefreshProgressionRows();
    static void ResumeTimeAndAudio();

    bool _pauseMrecShown = false;
};

} // namespace tolvane
