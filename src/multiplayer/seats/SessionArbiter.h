#pragma once

#include "engine/scene/Component.h"
#include "services/rooms/RoomWire.h"

namespace tolvane {

class NetworkObject;

/// The room's referee of seats, held by the master client.
class SessionArbiter final : public Component {
public:
    NetworkObject* Networked() const;
    /// With state authority: drops every reservation that the player holds.
    void ClearReservationsFor(PlayerId player);
};

} // namespace tolvane
