#pragma once

namespace tolvane {

class OnFootModeController;

/// Hands the cars of an online session from player to player. There is none outside online play.
class MultiplayerSeatController {
public:
    static MultiplayerSeatController* Instance() { return nullptr; }

    /// A car that nobody drives stands within reach of the walking character.
    bool CanEnterAnyVehicleNow() const { return false; }

    /// In an online session these take a transition of the on-foot mode over, arbitrate it and call it again, and
    /// answer true; otherwise false, and the caller goes on alone. No session can run yet.
    static bool InterceptEnter(OnFootModeController& /*controller*/) { return false; }
    static bool InterceptExit(OnFootModeController& /*controller*/) { return false; }
};

} // namespace tolvane
