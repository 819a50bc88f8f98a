#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class NetworkPlayerAvatar;
class NetworkVehicle;
class OnFootModeController;

/// Hands the cars of an online session from player to player. It sits on the multiplayer manager's object.
class MultiplayerSeatController final : public Component {
public:
    /// Null outside online play.
    static MultiplayerSeatController* Instance();

    /// A car that nobody drives stands within reach of the walking character.
    bool CanEnterAnyVehicleNow() const { return false; }

    /// In an online session these take a transition of the on-foot mode over, arbitrate it and call it again, and
    /// answer true; otherwise false, and the caller goes on alone.
    static bool InterceptEnter(OnFootModeController& /*controller*/) { return false; }
    static bool InterceptExit(OnFootModeController& /*controller*/) { return false; }

    void OnSessionStarted(NetworkVehicle* localVehicle, NetworkPlayerAvatar* localAvatar);
    void OnSessionEnded();
};

} // namespace tolvane
