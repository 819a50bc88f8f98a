#pragma once

#include "ui/navigation/PopupBase.h"

namespace tolvane {

class EnhancedButton;
class Label;

/// Tells the player that the online session was lost, and leads back to the garage. Back never closes it.
class DisconnectedPopup final : public PopupBase {
public:
    static constexpr const char* DefaultMessage = "You were disconnected from the session.";

    Ref<Label> messageText;
    Ref<EnhancedButton> mainMenuButton;

    bool CanBackNow() const override { return false; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnMainMenuClicked();
};

} // namespace tolvane
