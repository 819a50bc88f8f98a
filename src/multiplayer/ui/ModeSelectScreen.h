#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

class EnhancedButton;

/// Opened by Play in the garage: drive the city alone, or go to the online lobby.
class ModeSelectScreen final : public ScreenBase {
public:
    Ref<EnhancedButton> backButton;
    Ref<EnhancedButton> singleplayerButton;
    Ref<EnhancedButton> multiplayerButton;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void OnSingleplayerClicked();
    void OnMultiplayerClicked();
    void OnBackClicked();
};

} // namespace tolvane
