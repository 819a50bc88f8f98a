#pragma once

namespace tolvane {

/// Hands the cars of an online session from player to player. There is none outside online play.
class MultiplayerSeatController {
public:
    static MultiplayerSeatController* Instance() { return nullptr; }

    /// A car that nobody drives stands within reach of the walking character.
    bool CanEnterAnyVehicleNow() const { return false; }
};

} // namespace tolvane
