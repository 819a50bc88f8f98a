#pragma once

#include "shell/native/NativeReceiver.h"

namespace tolvane {

/// Passes the answers of the store's sign-in to GooglePlayGamesManager. The first one outlives scene switches; a second
/// destroys its own object.
class GooglePlayGamesManagerBridge final : public NativeReceiver {
private:
    void OnCreate() override;
    void OnMessage(std::string_view method, const std::string& text) override;
};

/// The place of the same bridge on another store's platform, which sends nothing.
class GameCenterManagerBridge final : public Component {};

} // namespace tolvane
