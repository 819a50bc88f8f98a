#pragma once

#include "services/rooms/RoomWire.h"
#include "ui/navigation/PopupBase.h"

#include <optional>

namespace tolvane {

class EnhancedButton;
class Label;
class TextField;

/// Names a new room and may lock it with a password.
class CreateRoomPopup final : public PopupBase {
public:
    Ref<TextField> roomNameInput;
    Ref<TextField> passwordInput;
    Ref<EnhancedButton> createButton;
    Ref<EnhancedButton> closeButton;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnCreateClicked();
};

/// Asks for the password of a listed private room; its show data is the room's entry.
class PasswordPopup final : public PopupBase {
public:
    Ref<Label> titleText;
    Ref<TextField> passwordInput;
    Ref<EnhancedButton> joinButton;
    Ref<EnhancedButton> cancelButton;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnJoinClicked();

    std::optional<RoomEntry> _session;
};

} // namespace tolvane
