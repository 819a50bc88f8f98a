#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

class NetworkPlayerAvatar;
class NetworkVehicle;

/// Hands the cars of an online session from player to player. It sits on the multiplayer manager's object.
class MultiplayerSeatController final : public Component {
public:
    /// Null outside online play.
    static MultiplayerSeatController* Instance();

    /// A car that nobody drives stands within reach of the walking character.
    bool CanEnterAnyVehicleNow() const { return false; }

    void OnSessionStarted(NetworkVehicle* localVehicle, NetworkPlayerAvatar* localAvatar);
    void OnSessionEnded();
};

} // namespace tolvane
